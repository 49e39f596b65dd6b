#include "trajectory_record.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kSpaces = repeated(' ', 8);

// The number ends the field, after spaces, and is placed from the words of
// its text: the field's last 16 columns are the text shifted up by its
// empty top bytes, with a space in each byte below.
void formatField(double value, int exponentDigits, char* field) {
  static_assert(kFieldWidth >= 16);
  const NumberText text = numberText(value, exponentDigits);
  std::uint64_t low, high;
  if (text.high == 0) {
    // The shift by 63 - 8 * empty after one by 1 is one by 64 - 8 * empty,
    // and it leaves no space when there is no empty byte.
    const int empty = std::countl_zero(text.low) / 8;
    low = kSpaces;
    high = (text.low << (8 * empty)) | ((kSpaces >> 1) >> (63 - 8 * empty));
  } else {
    // Nine characters or more: at least three empty bytes.
    const int empty = std::countl_zero(text.high) / 8;
    low = (text.low << (8 * empty)) | (kSpaces >> (64 - 8 * empty));
    high = (text.high << (8 * empty)) | (text.low >> (64 - 8 * empty));
  }
  std::memset(field, ' ', kFieldWidth - 16);
  storeText(low, field + kFieldWidth - 16);
  storeText(high, field + kFieldWidth - 8);
}

}  // namespace

TrajectoryRecord formatRecord(double x, double y, double z, int exponentDigits) {
  TrajectoryRecord record;
  formatField(x, exponentDigits, record.text);
  formatField(y, exponentDigits, record.text + kFieldWidth);
  formatField(z, exponentDigits, record.text + 2 * kFieldWidth);
  record.text[kRecordLength - 1] = '\n';
  return record;
}
