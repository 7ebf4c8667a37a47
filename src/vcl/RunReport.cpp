/*
 * Builds the text of the box that ends a run from the kept status and problem lines, and clears
 * both so the next run starts afresh.
 */
#include "vcl/RunReport.h"

namespace vcl {

std::string TRunReport::BoxText(bool Failed) const {
  if (Problems.empty() && !(Failed && !LastStatus.empty())) return std::string();
  // Line breaks as a message box takes them.
  std::string text = LastStatus;
  if (!text.empty() && !Problems.empty()) text += "\r\n\r\n";
  for (size_t i = 0; i < Problems.size() && i < MaxLines; ++i) {
    if (i > 0) text += "\r\n";
    text += Problems[i];
  }
  if (Problems.size() > MaxLines)
    text += "\r\n（ほかに " + std::to_string(Problems.size() - MaxLines) + " 件）";
  return text;
}

void TRunReport::Clear() {
  Problems.clear();
  LastStatus.clear();
}

}  // namespace vcl
