/*
 * Reporting helpers: message boxes go through the user-interface services and log lines through
 * the host link, with LogBracket pairing an opening and a closing line.
 */
#include "hostlink/reporting.h"

#include "hostlink/host_link.h"
#include "platform/ui_services.h"

namespace rovan {

void MostraMessaggio(const std::string& testo) {
  MessageBoxRequest request;
  request.text = testo;
  request.caption = "Rovan";
  request.buttons = MsgButtons::Ok;
  Ui().MessageBox(request);
}

void ScriviLog(const std::string& testo) { HostLink::Get().Log(testo); }

LogBracket::LogBracket(std::string name) : name_(std::move(name)) { ScriviLog("{ " + name_); }

LogBracket::~LogBracket() { ScriviLog("}// " + name_); }

}  // namespace rovan
