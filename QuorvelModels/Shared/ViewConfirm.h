#pragma once
// A confirmation a view asks for before an action that cannot be undone: the question, what it
// will do, and the two buttons; written {"question", "message", "confirm", "cancel"}.
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct ViewConfirm {
    std::string question;
    std::string message;
    std::string confirm;
    std::string cancel;
    bool operator==(const ViewConfirm&) const = default;
};

void to_json(JSON& json, const ViewConfirm& confirm);
void write(JSONStream& out, const ViewConfirm& confirm);

}  // namespace quorvel
