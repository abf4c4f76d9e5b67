#pragma once
// The texts of the reviews page: its header and notes, filters, columns, one review's row, writing,
// sending and deleting a reply; and what the state of the reviews and a failed reply mean for the user.
//
// Members that take a Store answer the App Store text for appStore, iPad and mac and the Google Play
// text for googlePlay.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

class ReviewsFailure;
class ReviewsStatus;

namespace Strings::Reviews {

// --- Header, notes and filters --------------------------------------------------------------------

std::string title();
std::string lead();
std::string playWeek();
std::string yourAppsOnly();
std::string openSettings();
std::string refresh();
std::string refreshHelp();
std::string reading();
// `time` is the last read's "HH:mm" when it was today; otherwise readOn() with the short day.
std::string readToday(const std::string& time);
std::string readOn(const std::string& day);
std::string noReviews(Store store);
std::string noneInFilter();
std::string allCountries();
std::string allLanguages();
std::string allStars();
// "1 Star"; every other number, 0 included, is plural.
std::string stars(int64_t n);
std::string all(int64_t n);
std::string unanswered(int64_t n);

// --- Columns and one review's row -----------------------------------------------------------------

std::string dateColumn();
std::string starsColumn();
std::string titleColumn();
std::string reviewColumn();
std::string languageColumn();
std::string authorColumn();
std::string yourReplyColumn();
// The name of a review's language code in the interface language, first letter upper-cased
// ("French", "Français"); a code the locale has no name for comes back unchanged.
std::string language(std::string_view code);
// "5 Mar" within the year of `now` (in the calendar), "5 Mar 2023" otherwise, in the locale's order.
std::string date(Instant date, Instant now, const Calendar& calendar);
std::string outOfFive(int64_t n);
std::string anonymous();

// --- Replies --------------------------------------------------------------------------------------

std::string reply();
std::string editReply();
std::string deleteReply();
std::string yourReply();
std::string waitingForApple();
std::string placeholder();
// "12 / 5,970": the grouped length of the reply and the store's limit.
std::string counter(int64_t used, int64_t limit);
std::string publicOn(Store store);
std::string send();
std::string sending();
std::string cancel();
std::string sendQuestion();
std::string sendMessage(Store store);
std::string deleteQuestion();
std::string deleteMessage();
std::string deleting();
std::string sent(Store store);
std::string deleted();

// --- State of the reviews and failed replies ------------------------------------------------------

std::string notConnected(Store store);
std::string notReadYet();
std::string roleMissing();
std::string permissionMissing();
std::string playKeepsReplies();
// A failed read by the code the reviews job stored ("offline", "badCredentials", "keychain",
// "database", "server(...)", anything else).
std::string failed(std::string_view code, Store store);
// The line under the page's header: notReadYet() when the reviews were never read, nothing after a
// successful read.
std::optional<std::string> state(const std::optional<ReviewsStatus>& status, Store store);
// Why a reply was not sent or deleted.
std::string failure(const ReviewsFailure& failure, Store store);

}  // namespace Strings::Reviews

}  // namespace quorvel
