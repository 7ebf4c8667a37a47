// The box that ends a run on a windowed platform: when there is one, and what
// it says.
#include <gtest/gtest.h>

#include "vcl/RunReport.h"

namespace vcl {
namespace {

TEST(RunReportTest, ABoxOnlyForProblemsOrAFailedRunWithAStatus) {
  struct TCase {
    const char* What;
    const char* Status;
    std::vector<std::string> Problems;
    bool Failed;
    const char* Box;
  };
  const TCase cases[] = {
      {"a clean run", "変換完了(2)", {}, false, ""},
      {"a clean run that says nothing", "", {}, false, ""},
      {"failed without a word (a question answered No)", "", {}, true, ""},
      {"stopped", "変換を中断しました(ESC)", {}, true, "変換を中断しました(ESC)"},
      {"a problem, no status (Kalvoring)", "", {"a,b：作図しません"}, false, "a,b：作図しません"},
      {"status, then each problem", "変換完了(1)　読込失敗:1　保存失敗:1", {"A.jww：読込失敗　x", "B.jww：保存失敗　y"},
       true, "変換完了(1)　読込失敗:1　保存失敗:1\r\n\r\nA.jww：読込失敗　x\r\nB.jww：保存失敗　y"},
  };
  for (const TCase& c : cases) {
    TRunReport report;
    // Reporting a progress status before each case's own status shows that a later status replaces
    // an earlier one: the stopped case's box holds only its final status, and "a clean run" shows
    // nothing at all.
    report.Status("変換中(1/2) A.jww");
    report.Status(c.Status);
    for (const std::string& p : c.Problems) report.Problem(p);
    // A box appears only when there are problems, or when the run failed with a non-empty status.
    // When both apply, the status comes first, then a blank line, then each problem, all joined
    // with CRLF.
    EXPECT_EQ(report.BoxText(c.Failed), c.Box) << c.What;
    EXPECT_EQ(report.HasProblems(), !c.Problems.empty()) << c.What;
    // After Clear, even a failed run yields an empty box, so no status or problem survives it.
    report.Clear();
    EXPECT_EQ(report.BoxText(true), "") << c.What << ": cleared";
  }
}

TEST(RunReportTest, ALongListEndsWithTheCountOfTheLinesLeftOut) {
  TRunReport report;
  // With MaxLines + 3 problems, the box keeps the first MaxLines lines and then a line counting
  // the 3 left out, so line MaxLines + 1 never appears.
  const size_t total = TRunReport::MaxLines + 3;
  for (size_t i = 1; i <= total; ++i) report.Problem("line " + std::to_string(i));
  const std::string box = report.BoxText(false);
  EXPECT_NE(box.find("line " + std::to_string(TRunReport::MaxLines) + "\r\n（ほかに 3 件）"), std::string::npos);
  EXPECT_EQ(box.find("line " + std::to_string(TRunReport::MaxLines + 1)), std::string::npos);
}

}  // namespace
}  // namespace vcl
