// Bringing catalog files of earlier versions to the current format.
//
// Two kinds of old file exist. A headerless file (record 0 is a tape) is
// rebuilt with an empty "vizar100" header in front and every tape converted;
// a "zizez002" or "direr010" file keeps its header and has every tape cleaned
// of the fields that version 1.00 added. The per-record converters work on the
// record bytes only; the whole-file operations write a complete new file
// beside the old one and rename it over the old one only when every record
// was read, converted and written, so a failure or a cancel leaves the
// original exactly as it was.
//
// Nothing here shows a window: the caller reports a failed result (Message)
// and drives its progress dialog from the progress callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "rbtape/rbtape.h"

// One tape of a headerless file, converted in place: jam codes renumbered,
// label font sizes moved to their new fields, side-B slots brought into range,
// the old arrangement split into arrangement and set names, the source letter
// turned into a source index, and the fields the old version did not have
// (times, deletion mark, sort key, quality) emptied.
void ConvertHeaderlessTape(TAPE& tape);

// One tape of a "zizez002" or "direr010" file, cleaned in place: times, the
// deletion mark, spare4 and the sort key held undefined bytes before 1.00.
void ConvertTapeTo100(TAPE& tape);

enum class UpgradeStatus {
  Converted,           // the new file replaced the old one
  AlreadyCurrent,      // the file is current; nothing was written
  Cancelled,           // the progress callback asked to stop; nothing was changed
  CannotOpen,          // the file is missing, read-only or not a regular file
  WrongVersion,        // the file is not of the kind the operation converts
  TooManyRecords,      // the converted file would hold more than 32,767 records
  ReadFailed,          // a record of the old file could not be read whole
  CannotCreate,        // no new file could be made beside the old one
  WriteFailed,         // a record of the new file could not be written
  CommitFailed,        // the new file could not be flushed, checked or renamed
};

struct UpgradeResult {
  UpgradeStatus status = UpgradeStatus::Converted;
  std::int32_t records = 0;        // records of the file afterwards, header included
  std::int32_t failedRecord = -1;  // the record being read or written when it failed
  int systemError = 0;             // errno of the failed call, 0 when none

  // The file holds the current version afterwards (converted or already so).
  bool ok() const {
    return status == UpgradeStatus::Converted || status == UpgradeStatus::AlreadyCurrent;
  }
  // A sentence for the user, naming the file and what went wrong.
  std::string Message(const std::string& path) const;
};

// Called after each record with the number of records done and the number to
// do. Returning false asks to stop; the headerless rebuild goes on regardless.
using UpgradeProgress = std::function<bool(std::int32_t done, std::int32_t total)>;

// A headerless catalog becomes a "vizar100" file: an empty header, then every
// old record converted, in the same order. The file grows by one record.
UpgradeResult RebuildHeaderlessCatalog(const std::string& path, const UpgradeProgress& progress);

// A "zizez002" or "direr010" catalog becomes "vizar100": the header keeps all
// its fields but the tag, every tape is converted. A current file is left as
// it is (AlreadyCurrent).
UpgradeResult ConvertCatalogTo100(const std::string& path, const UpgradeProgress& progress);
