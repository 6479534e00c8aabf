#include "score_gen.h"

#include <algorithm>
#include <cstdint>

namespace bench {

// One bar's rhythm: the duration digit of each note and its ticks; a
// triplet is marked by its count on the first note.
struct Pattern {
  const char* name;
  std::vector<int> ticks;   // as the note store holds them
  std::vector<const char*> digits;  // the note's duration text ("" for no digit)
};

static const std::vector<Pattern>& patterns() {
  static const std::vector<Pattern> p = {
      {"quarters", {16, 16, 16, 16}, {"4", "4", "4", "4"}},
      {"eighths", {8, 8, 8, 8, 8, 8, 8, 8}, {"8", "8", "8", "8", "8", "8", "8", "8"}},
      {"sixteenths", {4, 4, 4, 4, 8, 8, 16, 16}, {"1", "1", "1", "1", "8", "8", "4", "4"}},
      {"dotted", {24, 8, 24, 8}, {"4d", "8", "4d", "8"}},
      {"halfQuarters", {32, 16, 16}, {"2", "4", "4"}},
      {"whole", {64}, {"0"}},
      {"triplets", {0, 0, 16, 16, 32}, {"4x3", "", "", "4", "2"}},
      {"mixed", {8, 8, 16, 4, 4, 8, 16}, {"8", "8", "4", "1", "1", "8", "4"}},
  };
  return p;
}

// A small linear congruential generator: the same seed, the same score.
struct Rng {
  std::uint64_t state;
  unsigned next(unsigned n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>((state >> 33) % n);
  }
};

// Pitches move by a step around the bar's first note, which carries an
// explicit octave, so the relative octaves never drift.  A duration digit
// equal to the one before is left out, as a musician would write it.
static std::vector<GenNote> makeBar(const Pattern& p, Rng& rng, bool rest, std::string& lastDigit) {
  static const char letters[] = "cdefgab";
  std::vector<GenNote> bar;
  int step = static_cast<int>(rng.next(7));
  bool inTriplet = false;
  for (std::size_t i = 0; i < p.ticks.size(); ++i) {
    std::string digits = p.digits[i];
    std::string text(1, letters[step % 7]);
    if (rest && p.ticks.size() == 1) {
      text.assign(1, 'r');
      text += '0';
      lastDigit.assign(1, '0');
    } else if (i == 0) {
      // Duration, then octave 4, then any dot or xtuplet mark.
      text += digits[0];
      text += '4';
      text.append(digits, 1, std::string::npos);
      lastDigit.assign(1, digits[0]);
      inTriplet = digits.find('x') != std::string::npos;
    } else if (digits.empty()) {
      // an xtuplet member: the letter alone
    } else {
      bool dotted = digits.size() > 1;
      if (inTriplet || dotted || digits.substr(0, 1) != lastDigit) text += digits;
      lastDigit = digits.substr(0, 1);
      inTriplet = false;
    }
    step += rng.next(2) ? 1 : 6;
    bar.push_back(GenNote{p.ticks[i], text});
  }
  return bar;
}

// Any pattern of the table, or any but those with an xtuplet.
static std::size_t anyPattern(Rng& rng, bool triplets) {
  const auto& pats = patterns();
  while (true) {
    std::size_t i = rng.next(static_cast<unsigned>(pats.size()));
    if (triplets || pats[i].ticks.front() != 0) return i;
  }
}

void resolve(GenOptions& opt) {
  if (opt.systems == 0) opt.systems = std::max(1, opt.bars / 5);
  if (opt.pages == 0) {
    int perPage = opt.staves == 1 ? 12 : opt.staves == 2 ? 7 : opt.staves == 3 ? 5 : opt.staves == 4 ? 3
                  : opt.staves <= 7 ? 2 : 1;
    opt.pages = (opt.systems - 1) / perPage + 1;
  }
}

std::vector<GenBlock> generate(const GenOptions& opt) {
  Rng rng{opt.seed * 2654435761u + 1};
  std::vector<GenBlock> blocks;
  const auto& pats = patterns();
  // Rhythmic families: duple patterns, and bars with triplets.
  const std::vector<int> duple = {0, 1, 2, 3, 4, 5, 7};
  const std::vector<int> triple = {6, 0, 4, 5};
  for (int first = 1; first <= opt.bars; first += opt.barsPerBlock) {
    int nbars = std::min(opt.barsPerBlock, opt.bars - first + 1);
    GenBlock block;
    std::vector<const std::vector<int>*> family;
    for (int b = 0; b < nbars; ++b) family.push_back(rng.next(100) < 15 && opt.triplets ? &triple : &duple);
    for (int iv = 1; iv <= opt.staves; ++iv) {
      for (int k = 0; k < (iv <= opt.secondVoices ? 2 : 1); ++k) {
        GenVoice v{iv, k == 1, {}};
        std::string lastDigit;
        for (int b = 0; b < nbars; ++b) {
          const std::vector<int>& f = *family[static_cast<std::size_t>(b)];
          const Pattern& p = opt.independent ? pats[anyPattern(rng, opt.triplets)]
                                             : pats[static_cast<std::size_t>(f[rng.next(static_cast<unsigned>(f.size()))])];
          v.bars.push_back(makeBar(p, rng, p.ticks.size() == 1 && rng.next(2), lastDigit));
        }
        block.voices.push_back(v);
      }
    }
    blocks.push_back(block);
  }
  return blocks;
}

std::string toZub(const GenOptions& opt, const std::vector<GenBlock>& blocks) {
  std::string out = "% Generated benchmark score: " + std::to_string(opt.bars) + " bars on " +
                    std::to_string(opt.staves) + " staves, seed " + std::to_string(opt.seed) + ".\n";
  out += std::to_string(opt.staves) + " " + std::to_string(opt.staves) + " 4 4 4 4 0 0 " + std::to_string(opt.pages) +
         " " + std::to_string(opt.systems) + " " + std::to_string(opt.musicsize) + " 0.05\n";
  for (int i = 1; i <= opt.staves; ++i) out += "Instrument " + std::to_string(i) + "\n";
  out += std::string(static_cast<std::size_t>(opt.staves), 't') + "\n./\n";
  for (const GenBlock& block : blocks) {
    for (std::size_t i = 0; i < block.voices.size(); ++i) {
      const GenVoice& v = block.voices[i];
      std::string line;
      auto put = [&](const std::string& token) {
        if (!line.empty() && line.size() + 1 + token.size() > 120) {
          out += line + "\n";
          line.clear();
        }
        line += (line.empty() ? "" : " ") + token;
      };
      for (const auto& bar : v.bars)
        for (const GenNote& n : bar) put(n.text);
      bool nextIsSecond = i + 1 < block.voices.size() && block.voices[i + 1].second;
      put(nextIsSecond ? "//" : "/");
      out += line + "\n";
    }
  }
  return out;
}

}  // namespace bench
