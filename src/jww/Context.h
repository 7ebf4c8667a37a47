// What a program sets around the drawings it reads and writes, kept with the
// drawing (TJwwData::Context) and not by the process: the image folder and
// switches with the list of the last image section read, the abort poll of a
// long read, and what the writer puts in place of what it cannot write.
// Reset and Clear leave it, so that one drawing object reused for many files
// keeps its settings and the list of the last image section read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "jww/Records.h"

namespace jww {

class TImageIndex;

struct TJwwContext {
  TJwwContext();
  ~TJwwContext();
  TJwwContext(const TJwwContext&) = delete;
  TJwwContext& operator=(const TJwwContext&) = delete;

  // Embedded images ------------------------------------------------------------

  /// Folder that embedded images are extracted into and read back from, ending
  /// with the path delimiter; empty, no image can be extracted (each one to be
  /// extracted is lost, and a save that needs it fails).
  std::string BindImageFolder;
  /// While reading, write each embedded image into BindImageFolder.
  bool ExtractBindImages = false;
  /// Read the embedded image list even when nothing is extracted.
  bool KeepBindImages = false;
  /// The entries of the last image section read; BindImageCount of them. A
  /// save marks in them the images it embeds.
  mutable std::vector<TBindImageType> BindImageList;
  int32_t BindImageCount = 0;

  /// Empties BindImageList; files already extracted stay.
  void ClearBindImageList();
  /// Deletes the extracted files of BindImageList and clears their marks; the
  /// list stays. Errors are ignored.
  void DeleteBindImageFiles();

  // Stopping a long drawing ----------------------------------------------------

  /// Asked now and then while a drawing is read or its extents computed, so
  /// that a long drawing can be stopped part-way: true means stop. A program
  /// sets it for the time of its run; while it is empty nothing stops.
  std::function<bool()> AbortPoll;
  /// Units of work (objects read, entities placed) between two questions.
  uint32_t AbortPollInterval = 65536;
  /// Work counted since the last question.
  uint32_t AbortPollWork = 0;

  /// AbortPoll's answer now; false when none is set.
  bool PollAbort() const { return AbortPoll && AbortPoll(); }
  /// Counts one unit of work and asks PollAbort every AbortPollInterval-th
  /// time; true when it said stop. Cheap enough for any inner loop.
  bool AbortPollDue() {
    if (++AbortPollWork < AbortPollInterval) return false;
    AbortPollWork = 0;
    return PollAbort();
  }

  /// Entities of block definitions that the extents place one by one, over
  /// all the drawing's inserts; beyond it each insert adds its definition's box.
  uint64_t ExtentPlacementLimit = 10000000;

  // Hooks the writer is meant to offer, kept though nothing here sets them -----

  /// Written in place of an invalid or unmappable line type or colour.
  TWriteFallbacks Fallbacks;
  /// 1 turns the substitution of written "%%" texts on.
  int32_t TextSubstitutionEnabled = 0;
  std::vector<TRefStrList> TextSubstitutions;

  /// The index of BindImageList's names that saves look images up in, built
  /// again when the names change.
  const TImageIndex& ImageIndex() const;

 private:
  mutable std::unique_ptr<TImageIndex> Index;
};

}  // namespace jww
