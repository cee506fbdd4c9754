/*
 * Keeps the host's event sink and forwards notifications to it, converting the UTF-8 text to the
 * ANSI code page.
 */
#include "plugin/rovan_event.h"

#include "hostlink/boundary.h"
#include "platform/code_page.h"

namespace rovan {

TRovanEvent::~TRovanEvent() { SetSink(nullptr); }

void ROVAN_STDCALL TRovanEvent::SetSink(IRovanEventSink* sink) {
  ProtettoVoid("SetSink", [&] {
    // AddRef runs before the old sink's Release, so setting the same sink again cannot drop it to
    // zero.
    if (sink != nullptr) sink->AddRef();
    IRovanEventSink* previous = m_sink;
    m_sink = sink;
    if (previous != nullptr) previous->Release();
  });
}

void TRovanEvent::Notifica(int32_t ttype, const std::string& msg) {
  if (m_sink != nullptr) m_sink->OnNotifica(ttype, Utf8ToAnsi(msg).c_str());
}

}  // namespace rovan
