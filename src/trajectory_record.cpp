#include "trajectory_record.h"

#include <cstring>

namespace {

// The number is written after a run of spaces as wide as a field, so that
// the field is always the same 20 bytes: the number's end and the spaces
// before it.
void formatField(double value, int exponentDigits, char* field) {
  char text[kFieldWidth + kMaxNumberLength];
  std::memset(text, ' ', kFieldWidth);
  const std::size_t length = formatNumber(value, exponentDigits, text + kFieldWidth);
  std::memcpy(field, text + length, kFieldWidth);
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
