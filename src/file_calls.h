// The operating system's file calls that the trajectory files and the
// checker's files are written with: one thin function each, which returns
// what the system returns and leaves the system's error in errno. Files are
// opened in text mode unless asked otherwise, so that "\n" ends a line as
// the platform's text files do: CR LF on Windows.
//
// This is where the written files meet the file system, and the seam below
// the file layer: the tests link a version of these functions that fails on
// demand.
#pragma once

#include <cstddef>

// A file descriptor, or -1 with errno set.
int openTruncating(const char* filename);
int openAppending(const char* filename);

// A new file, created only if the name is free, so that nothing that stands
// there, a planted link included, is ever opened; in text mode, or, with
// binary set, with its bytes as written on every platform. A file
// descriptor, or -1 with errno set (EEXIST when the name is taken).
int createNew(const char* filename, bool binary);

// write(2): the number of bytes of data stored, or -1 with errno set.
long writeSome(int fd, const char* data, std::size_t size);

// The file's length, or -1 with errno set.
long long fileLength(int fd);

// Cuts the file to length bytes: 0, or -1 with errno set.
int truncateFile(int fd, long long length);

// 0, or -1 with errno set.
int closeFile(int fd);
