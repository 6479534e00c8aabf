// MIDI files read back by an independent reader, midicsv (installed by
// scripts/setup): its records, and the notes they sound, paired note-on to
// note-off, so tests compare what a player would hear with the score.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One midicsv record: "track, time, type, fields...".
struct CsvRecord {
  int track = 0;
  long time = 0;
  std::string type;
  std::vector<std::string> fields;  // the values after the type, quotes kept
};

// A note as it sounds: from its note-on to the note-off of the same pitch.
struct HeardNote {
  int track, channel, pitch;
  long start, length;  // ticks
  int velocity;
  bool operator==(const HeardNote&) const = default;
};

struct MidiReading {
  bool ok = false;              // midicsv read the whole file and reported nothing
  std::string text;             // what it wrote, standard error included
  std::vector<CsvRecord> records;
  // The records of one type, in file order.
  std::vector<CsvRecord> all(const std::string& type) const {
    std::vector<CsvRecord> out;
    for (const CsvRecord& r : records)
      if (r.type == type) out.push_back(r);
    return out;
  }
  int field(const CsvRecord& r, std::size_t i) const { return std::atoi(r.fields.at(i).c_str()); }
};

// The bytes of a file in hex, "4D 54 68 64 ...", for comparing fragments.
inline std::string hexBytes(const std::string& bytes) {
  std::string out;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

inline std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

inline MidiReading readWithMidicsv(const std::string& bytes) {
  MidiReading m;
  char name[] = "/tmp/zub-midi-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return m;
  ssize_t written = write(fd, bytes.data(), bytes.size());
  close(fd);
  if (written != static_cast<ssize_t>(bytes.size())) return m;
  std::string cmd = std::string("midicsv ") + name + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return m;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) m.text.append(buf, n);
  int status = pclose(p);
  std::remove(name);
  std::stringstream ss(m.text);
  std::string line;
  bool clean = true;
  while (std::getline(ss, line)) {
    std::vector<std::string> parts;
    std::stringstream ls(line);
    std::string part;
    while (std::getline(ls, part, ',')) parts.push_back(trimmed(part));
    if (parts.size() < 3 || parts[0].find_first_not_of("0123456789") != std::string::npos) {
      clean = false;  // a message of midicsv's own, not a record
      continue;
    }
    CsvRecord r;
    r.track = std::atoi(parts[0].c_str());
    r.time = std::atol(parts[1].c_str());
    r.type = parts[2];
    r.fields.assign(parts.begin() + 3, parts.end());
    m.records.push_back(r);
  }
  m.ok = status == 0 && clean && !m.records.empty() && m.records.back().type == "End_of_file";
  return m;
}

// Every note of the file: a Note_on_c of velocity above 0 sounds until the
// next Note_off_c (or Note_on_c of velocity 0) of its track, channel and pitch.
inline std::vector<HeardNote> heardNotes(const MidiReading& m) {
  std::vector<HeardNote> out;
  std::vector<std::size_t> open;
  for (const CsvRecord& r : m.records) {
    if (r.type != "Note_on_c" && r.type != "Note_off_c") continue;
    int ch = m.field(r, 0), pitch = m.field(r, 1), vel = m.field(r, 2);
    if (r.type == "Note_on_c" && vel > 0) {
      open.push_back(out.size());
      out.push_back(HeardNote{r.track, ch, pitch, r.time, -1, vel});
      continue;
    }
    for (std::size_t k = 0; k < open.size(); ++k) {
      HeardNote& n = out[open[k]];
      if (n.track == r.track && n.channel == ch && n.pitch == pitch) {
        n.length = r.time - n.start;
        open.erase(open.begin() + static_cast<long>(k));
        break;
      }
    }
  }
  return out;
}
