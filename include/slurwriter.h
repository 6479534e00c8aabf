// The slur writer's own state: MusiXTeX's slur slots and what the writer
// leaves for the other writers and the second-pass driver.  Slot n is
// MusiXTeX's slur number 11 - n; the writer always takes the highest free
// slot, so the first slur of a piece gets number 0.
#pragma once

#include <cstdint>

constexpr int slurSlots = 12;               // MusiXTeX slur numbers 0-11 (zub.tex sets \setmaxslurs{12})
constexpr std::uint32_t allSlotsBusy = 0xFFF;  // slurinuse with every slot taken

struct SlurWriter {
  std::uint32_t slurinuse;  // bit n set: slot n holds an open slur (or a grace slur being drawn)
  // The highest level of an open upward slur of the last voice of the top
  // staff (staff nv), and its identifier; 0 for none.  Read by the driver
  // for the bar-number raise at a system start.
  int topslurlevel;
  int topslurid;
};

extern SlurWriter slurwr;

// Per pass: every slot free, no upward slur open on the top staff.
void resetSlurWriterPass();
