// Tracking one keyword for one app in one country: the concept, the phrase and the tracking row.
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/VisibleText.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel+Track.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

namespace {

// How the writes ended when none of them threw.
enum class Written { tracked, conceptWithoutID };

}  // namespace

MainTask<AppModel::Outcome> AppModel::track(TrackedApp app, std::string concept_, std::string country,
                                            std::string language, std::string phrase) {
    if (!runtime_ || !app.id)
        co_return Outcome{Strings::Notice::noDatabase(), false};
    // Spaces and tabs only: a line break left in a pasted word stays part of it.
    country = lowercased(trimmedHorizontally(country));
    phrase = std::string(trimmedHorizontally(phrase));
    concept_ = std::string(trimmedHorizontally(concept_));
    if (Graphemes::count(country) != 2 || phrase.empty() || concept_.empty())
        co_return Outcome{Strings::Notice::trackNeeds(), false};
    // The keyword and its meaning are shown and exported as one line each, as they were typed.
    if (!VisibleText::isLine(phrase) || !VisibleText::isLine(concept_))
        co_return Outcome{Strings::Notice::trackFailed(Strings::Notes::hiddenCharacter()), false};
    const Market market = Market::on(app.store, country, language.empty() ? country : language);
    if (app.store != Store::googlePlay && !market.storefrontID)
        co_return Outcome{Strings::Notice::unknownCountry(country), false};

    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const int64_t appID = *app.id;
    const Day today = runtime_->today();
    // Three writes in this order, each its own transaction; what an earlier one wrote stays when a
    // later one fails.
    auto writing = offMain([db, concept_, market, phrase, appID, today] {
        const Concept made = db->addConcept(concept_);
        if (!made.id)
            return Written::conceptWithoutID;
        const Phrase added = db->addPhrase(*made.id, market, phrase);
        db->track(appID, added.id.value(), today);
        return Written::tracked;
    });
    Written written = Written::tracked;
    std::optional<std::string> failed;
    try {
        written = co_await writing;
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception& error) {
        logUnexpected("tracking a keyword");
        failed = Strings::Errors::plain(error);
    }
    if (failed)
        co_return Outcome{Strings::Notice::trackFailed(*failed), false};
    if (written == Written::conceptWithoutID)
        co_return Outcome{Strings::Notice::invalidMeaning(), false};
    co_await refresh();
    co_return Outcome{Strings::Notice::tracked(phrase, uppercased(country)), true};
}

MainTask<ActionOutcome> trackOf(AppModel& model, TrackedApp app, std::string concept_, std::string country,
                                std::string language, std::string phrase) {
    return model.track(std::move(app), std::move(concept_), std::move(country), std::move(language),
                       std::move(phrase));
}

}  // namespace quorvel
