// What a run told a user who sees no terminal, kept until the run ends: the
// problem lines that the Linux build prints on standard error, and the last
// status text. A windowed platform shows them in one box, so that a failed
// run whose window closes by itself does not look like success.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vcl {

class TRunReport {
 public:
  /// A box lists at most this many problem lines (then how many more there
  /// were): a taller one would put its button below the screen.
  static constexpr size_t MaxLines = 20;

  /// One problem line, as the Linux build words it.
  void Problem(std::string Line) { Problems.push_back(std::move(Line)); }
  /// The status text shown now; the last one is the run's final status.
  void Status(std::string Text) { LastStatus = std::move(Text); }
  bool HasProblems() const { return !Problems.empty(); }

  /// The text of the box that ends the run, "" when it needs none. Problems
  /// are listed after the final status (when there is one); a run that
  /// Failed without a problem line (stopped) shows its final status alone.
  std::string BoxText(bool Failed) const;
  /// Forgets the problems and the status: the next run starts afresh.
  void Clear();

 private:
  std::vector<std::string> Problems;
  std::string LastStatus;
};

}  // namespace vcl
