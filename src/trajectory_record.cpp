#include "trajectory_record.h"

#include <algorithm>

namespace {

void formatField(double value, int exponentDigits, char* field) {
  char number[kMaxNumberLength];
  const std::size_t length = formatNumber(value, exponentDigits, number);
  char* const start = field + kFieldWidth - length;
  std::fill(field, start, ' ');
  std::copy(number, number + length, start);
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
