/*
 * Keeps at most one progress window in a static pointer and drives the bar through Ui(). Opening
 * replaces and destroys the earlier window, whose destructor closes the bar, and closing resets
 * the pointer.
 */
#include "platform/progress_window.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/ui_services.h"

namespace rovan {
namespace {

// Used from the user-interface thread only.
std::unique_ptr<TOpenSplash>& Current() {
  static std::unique_ptr<TOpenSplash> splash;
  return splash;
}

}  // namespace

TOpenSplash::TOpenSplash(WindowHandle owner, int maximum, std::string text)
    : m_Owner(owner), m_Massimo(maximum), m_Testo(std::move(text)) {
  Ui().ProgressOpen(m_Testo, m_Massimo);
  Ui().ProgressPosition(m_Posizione);
}

TOpenSplash::~TOpenSplash() { Ui().ProgressClose(); }

void TOpenSplash::SetPosition(int position) {
  // Maximum 10 and position 15 give 10; maximum 0 makes the range 1..1, so the position stays 1.
  m_Posizione = std::clamp(position, 1, std::max(1, m_Massimo));
  Ui().ProgressPosition(m_Posizione);
  Ui().ProgressCaption(m_Testo + " (" + std::to_string(m_Posizione) + "/" + std::to_string(m_Massimo) + ")");
  Ui().ProcessEvents();
}

void ApriSplash(WindowHandle owner, int max, const std::string& text) {
  // Resetting first makes the old window's ProgressClose come before the new window's
  // ProgressOpen.
  Current().reset();
  Current() = std::make_unique<TOpenSplash>(owner, max, text);
}

void StepSplash(int n) {
  if (Current()) Current()->Step(n);
}

void PosizioneSplash(int n) {
  if (Current()) Current()->SetPosition(n);
}

void ChiudiSplash() { Current().reset(); }

}  // namespace rovan
