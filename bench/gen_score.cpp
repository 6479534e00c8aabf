// Writes a generated benchmark score to standard output:
//   zub_gen_score [--bars N] [--staves N] [--second-voices N] [--block-bars N] [--seed N] [--independent 0|1]
//                 [--triplets 0|1] [--systems N] [--pages N]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "score_gen.h"

int main(int argc, char** argv) {
  bench::GenOptions opt;
  for (int i = 1; i + 1 < argc; i += 2) {
    int v = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--bars")) opt.bars = v;
    else if (!std::strcmp(argv[i], "--staves")) opt.staves = v;
    else if (!std::strcmp(argv[i], "--second-voices")) opt.secondVoices = v;
    else if (!std::strcmp(argv[i], "--block-bars")) opt.barsPerBlock = v;
    else if (!std::strcmp(argv[i], "--seed")) opt.seed = static_cast<unsigned>(v);
    else if (!std::strcmp(argv[i], "--independent")) opt.independent = v != 0;
    else if (!std::strcmp(argv[i], "--triplets")) opt.triplets = v != 0;
    else if (!std::strcmp(argv[i], "--systems")) opt.systems = v;
    else if (!std::strcmp(argv[i], "--pages")) opt.pages = v;
    else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  bench::resolve(opt);
  std::string text = bench::toZub(opt, bench::generate(opt));
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
