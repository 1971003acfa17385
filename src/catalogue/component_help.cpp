/*
 * Routes help by file extension; only a file opened in the viewer is remembered for closing.
 */
#include "catalogue/catalogue.h"
#include "text/gbk.h"

namespace ocx {

void ComponentHelp::Show(const std::string& helpFile) {
  Close();
  if (helpFile.empty()) return;
  if (gbk::EqualsNoCase(gbk::LastChars(helpFile, 4), ".chm")) {
    shell_.OpenDocument(helpFile);
    return;
  }
  if (shell_.OpenHelpContents(helpFile)) openFile_ = helpFile;
}

void ComponentHelp::Close() {
  // Empty after a .chm, a failed open or an earlier Close, so repeated calls do nothing.
  if (openFile_.empty()) return;
  shell_.CloseHelp(openFile_);
  openFile_.clear();
}

}  // namespace ocx
