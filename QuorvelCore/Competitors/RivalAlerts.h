#pragma once
// The competitorChanged alerts: at most one per competitor and day, raised when it changed its name
// or its second line (subtitle on the App Store, short description on Google Play), with every such
// change of the day in one message; and the changes behind stored alerts, for the screens.
#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Competitors/RivalChange.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel {

class QuorvelDatabase;

namespace RivalAlerts {

// The fields whose change raises the alert: name and subtitle on the Apple stores, name and short
// description on Google Play.
std::vector<ListingField> fields(Store store);
// "<store stored value>:<store id>", as ios:123 or android:com.example.notes.
std::string subject(const TrackedApp& app);

// For each competitor of the list, in order (the user's own apps and apps without id are skipped):
// the day's watched change events grouped into changes and, when any, one alert of the day with
// their message, written in a write of its own. Raising again recomputes the message from all the
// day's events; an unchanged message keeps the delivered mark, a changed one clears it. Throws the
// database's error of the first read or write that fails; alerts written before it stay.
void raise(const std::vector<TrackedApp>& apps, Day day, const QuorvelDatabase& db, Instant now);

// The changes behind the competitorChanged alerts of the list, by subject, recomputed from the
// stored events of each alert's day. Alerts of a competitor no longer followed have no entry. With no
// such alert nothing is read. Throws the database's error.
std::map<std::string, std::vector<RivalChange>> changes(const std::vector<Alert>& alerts,
                                                        const QuorvelDatabase& db);

}  // namespace RivalAlerts

}  // namespace quorvel
