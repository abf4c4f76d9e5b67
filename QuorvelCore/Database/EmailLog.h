#pragma once
// The log of alert e-mails, table alert_email: one row per key of something an e-mail reported (an
// alert, a day's summary, a week's better keywords of an app), so that each is e-mailed once across
// runs and programs. Only the alert mailer writes and reads it; a key is opaque text.
//
// Every operation throws the database's errors unchanged.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

// What became of an e-mailed item, stored as its case name.
enum class EmailOutcome { sent, duplicate, refused, nothing };

std::string_view storedValue(EmailOutcome outcome);
std::optional<EmailOutcome> parseEmailOutcome(std::string_view text);

namespace EmailLog {

// The keys of the list that have a row, whatever their outcome; one read, in slices of 500 keys.
std::set<std::string> emailed(const QuorvelDatabase& db, const std::vector<std::string>& keys);
// The outcome of the key's row; nothing without a row or for a stored text that is no outcome.
std::optional<EmailOutcome> emailOutcome(const QuorvelDatabase& db, const std::string& key);
// Records every key with these values in one transaction, replacing a key's earlier row whole; all
// or nothing.
void noteEmailed(const QuorvelDatabase& db, const std::vector<std::string>& keys, std::string_view kind,
                 const Day& day, EmailOutcome outcome, Instant at);
// Deletes every row of a day before `day`.
void pruneEmailed(const QuorvelDatabase& db, const Day& day);

}  // namespace EmailLog

}  // namespace quorvel
