#pragma once

#include <cstddef>
#include <cstdint>

// The reading frame's limits, for a plain data file and for one read out of an archive alike.
// A race day's files are well under a megabyte and the largest of a hundred days is about
// 20 MB. Anything larger is not a data file: refusing it keeps a mistaken choice (a video,
// a disk image, an archive bomb) from filling the memory or freezing the window.
inline constexpr std::int64_t kMaxDataFileBytes = 64 * 1024 * 1024;
// Every runner or programme line gives a record however short it is, so the line count is
// bounded too: 500,000 lines is ten times the hundred-day stress data.
inline constexpr std::size_t kMaxDataFileLines = 500000;
