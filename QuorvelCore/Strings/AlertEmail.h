#pragma once
// The alert settings (where alerts reach the user, the e-mail address and its confirmation code, the
// webhook, which topics are sent how often) and every problem of the maker's alert e-mail service.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Alerts/AlertEmailProblem.h"
#include "QuorvelCore/Records/Alerts/AlertTopic.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel::Strings::AlertEmail {

// When something may happen again, relative to `now`: "now", "in 5 seconds", "in 3 minutes", then
// the clock time in the calendar's zone ("at 14:05", "tomorrow at 01:30", "on 3 March at 09:00").
std::string when(Instant date, Instant now, const Calendar& calendar);
// One sentence per problem of the alert e-mail service; the instants are written with when().
std::string problem(const AlertEmailProblem& error, Instant now, const Calendar& calendar);
std::string title();
// The lead of the alert settings; the count of apps shows from 2 apps on.
std::string lead(int64_t apps);
std::string whereTitle();
std::string notificationsTitle();
std::string notificationsDetail();
std::string notificationsOff();
std::string emailTitle();
std::string emailNone();
std::string emailNote();
std::string emailPaused();
// The day in its short form (Strings::shortDay).
std::string verifiedOn(const Day& day);
std::string verified();
std::string addressField();
std::string sendCode();
// No token of Keldra's service on this computer: how to store one.
std::string noServiceToken();
std::string sendingCode();
std::string enterCode(std::string_view address);
std::string codeField();
std::string verifying();
std::string newCode();
std::string otherAddress();
std::string add();
std::string change();
std::string remove();
std::string cancel();
std::string removeQuestion();
std::string removeMessage();
std::string confirmed();
std::string removedNotTold();
std::string lastSent(std::string_view when);
std::string nothingSentYet();
std::string notSent(std::string_view reason);
std::string webhookTitle();
std::string webhookDetail();
std::string whatTitle();
std::string whatNote();
// The title of a topic's switch.
std::string topic(AlertTopic topic);
// How often a topic is sent.
std::string cadence(AlertTopic topic);
std::string previewTitle();
std::string example();
std::string inEnglish();

// The sample e-mail the alert settings show: the relay's own texts, in English in every interface
// language, because the relay writes its e-mails in English.
namespace Sample {
std::string subject(std::string_view intruder, std::string_view app, std::string_view country);
std::string shownFor(std::string_view intruder, std::string_view app, std::string_view country);
// "It’s #2. "
std::string intruderRank(int64_t rank);
std::string appRank(int64_t rank);
std::string appNotListed();
std::string openKeldra();
std::string footer();
std::string stop();
}  // namespace Sample

}  // namespace quorvel::Strings::AlertEmail
