// The desktop's mail program through the XDG desktop portal
// (org.freedesktop.portal.Email.ComposeEmail), the picture handed over as an
// open file; where no portal answers, through xdg-email.
#pragma once

#include "mail/MailProgram.h"
#include "mail/MailRoute.h"

namespace lumora {

class PortalEmailRoute final : public MailRoute {
 public:
  explicit PortalEmailRoute(SendLimits limits = {}) : fallback_(limits) {}
  Result deliver(const OutgoingMail& mail) override;

 private:
  XdgEmailRoute fallback_;
};

}  // namespace lumora
