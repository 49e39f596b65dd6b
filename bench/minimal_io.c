/* The least a run must do on disk: empty three files, then 1,198 times open a
   file for appending, write one 61-byte record and close it. Its wall time is
   the floor that the program is measured against. */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

int main(void) {
  static const char* const files[] = {"Star1.txt", "Star2.txt", "Planet.txt"};
  char record[61];
  memset(record, ' ', sizeof record);
  record[sizeof record - 1] = '\n';
  for (int i = 0; i < 3; ++i) close(open(files[i], O_WRONLY | O_CREAT | O_TRUNC, 0666));
  for (int i = 0; i < 1198; ++i) {
    const int fd = open(i == 0 ? files[2] : files[i % 3], O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (write(fd, record, sizeof record) != (ssize_t)sizeof record) return 1;
    close(fd);
  }
  return 0;
}
