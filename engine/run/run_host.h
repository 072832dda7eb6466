// RunHost: everything a conversion run needs from the program that starts it.
//
// The window implements it on its controls, velmora-cli on the terminal, tests with a recorder.
// Texts reach the host as code page 932 bytes; paths are the host's own file-name bytes. A run
// calls the host only from the thread that called Converter::Execute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The eight removal options, in the order in which a run reaches their passes.
enum class RemovalOption {
  kReadings,           // kanji readings in braces
  kPronunciation,      // the pronunciation field
  kKanaPronunciation,  // the katakana pronunciation field
  kSyllabification,    // the syllabification field
  kInflections,        // the inflection fields
  kLevelMarks,         // level and entrance-exam marks
  kNotes,              // supplementary notes
  kExamples,           // example sentences
};
inline constexpr int kRemovalOptionCount = 8;

class RunHost {
 public:
  virtual ~RunHost() = default;

  // The two paths, read once at the start of a run, as typed.
  virtual std::string SourcePath() = 0;
  virtual std::string ResultPath() = 0;

  // Read right before the option's pass.
  virtual bool OptionChecked(RemovalOption option) = 0;

  virtual void ShowBusyCursor(bool busy) = 0;
  virtual void EnableOperatingPanel(bool enabled) = 0;
  virtual void SetStatusText(std::string_view cp932_text) = 0;
  virtual void SetProgress(int percent) = 0;  // 0 .. 100

  // Handles what is already waiting in the event queue; never waits for more.
  virtual void ProcessPendingEvents() = 0;
  virtual void Pause(int milliseconds) = 0;

  // The closing message; returns when the user has acknowledged it.
  virtual void ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) = 0;

  // A monotonic millisecond clock; only differences between two readings count.
  virtual uint32_t TickCount();
};

}  // namespace velmora
