#pragma once
// One e-mail a pass of the alert mailer sends: its keys in the sent-e-mail log, the day recorded
// with them, and the payload.
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/AlertEmail.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct AlertMailerItem {
    std::vector<std::string> keys;
    Day day;
    AlertEmail alert;

    bool operator==(const AlertMailerItem&) const = default;
};

}  // namespace quorvel
