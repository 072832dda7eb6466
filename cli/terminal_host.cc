#include "cli/terminal_host.h"

#include "cli/terminal_text.h"

namespace velmora {
namespace {

constexpr int kBarWidth = 30;

}  // namespace

TerminalHost::TerminalHost(TerminalSettings settings, std::FILE* out, std::FILE* err)
    : settings_(settings), out_(out), err_(err) {}

void TerminalHost::SetStatusText(std::string_view cp932_text) {
  std::string text = TerminalText(cp932_text);
  if (text == status_) return;
  status_ = std::move(text);
  if (!settings_.show_progress) return;
  if (line_open_) WriteTerminalText(err_, "\n");
  line_open_ = false;
  percent_ = -1;
  if (!status_.empty()) DrawProgress();
}

// The status text alone until the first progress figure arrives, then the text with a bar.

void TerminalHost::SetProgress(int percent) {
  // Redrawing only when the figure changes keeps a 2.5-million-line run from flooding the terminal.
  if (!settings_.show_progress || percent == percent_ || status_.empty()) return;
  percent_ = percent;
  DrawProgress();
}

void TerminalHost::DrawProgress() {
  std::string line = "\r" + status_;
  if (percent_ >= 0) {
    int filled = percent_ * kBarWidth / 100;
    std::string figure = std::to_string(percent_);
    line += " [" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] " +
            std::string(3 - figure.size(), ' ') + figure + "%";
  }
  WriteTerminalText(err_, line);
  line_open_ = true;
}

void TerminalHost::ShowMessage(std::string_view cp932_text, std::string_view) {
  if (line_open_) WriteTerminalText(err_, "\n");
  line_open_ = false;
  if (settings_.quiet) return;
  std::string text = TerminalText(cp932_text);
  if (!text.empty() && text.back() != '\n') text += '\n';
  output_error_ = WriteTerminalText(out_, text);
}

}  // namespace velmora
