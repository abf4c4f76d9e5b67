#pragma once
// The plan-an-app sheet between the page and its form (PlanAppForm): the sheet's view, the reading of
// the requests that open and edit it, one edit applied at a time, and the creation of the planned app.
// Keeps no state; main thread only.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Onboarding/AppPlanner.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel {

class AppModel;
class PlanAppForm;
struct ServerRequest;

namespace PlanSheetPresenter {

struct Field {
    std::string label{};
    std::string placeholder{};
    std::optional<std::string> note{};
    std::string text{};
    bool operator==(const Field&) const = default;
};

struct Brief {
    std::string label{};
    std::string placeholder{};
    std::string note{};
    std::string text{};
    std::string count{};
    bool over = false;
    bool operator==(const Brief&) const = default;
};

struct Choice {
    std::string value{};
    std::string title{};
    Ph glyph = Ph::appStoreLogo;
    bool chosen = false;
    bool operator==(const Choice&) const = default;
};

struct Stores {
    std::string label{};
    std::vector<Choice> choices{};
    bool operator==(const Stores&) const = default;
};

struct Country {
    std::string code{};
    std::string title{};
    std::optional<std::string> help{};
    bool operator==(const Country&) const = default;
};

struct Countries {
    std::string label{};
    std::string note{};
    std::vector<Country> chosen{};
    std::string add{};
    std::vector<Country> addable{};
    bool operator==(const Countries&) const = default;
};

struct View {
    std::string id{};
    std::string title{};
    std::string lead{};
    Field name{};
    Brief brief{};
    Stores store{};
    Countries countries{};
    Field keywords{};
    std::string cancel{};
    std::string create{};
    std::string creating{};
    bool canCreate = false;
    std::optional<std::string> refusal{};
    bool busy = false;
    std::optional<std::string> refused{};
    Ph check = Ph::check;
    Ph plus = Ph::plus;
    Ph warningCircle = Ph::warningCircle;
    bool operator==(const View&) const = default;
};

// One change of the open sheet (edit reads it from a "planEdit" request).
struct Edit {
    struct Name {
        std::string text;
        bool operator==(const Name&) const = default;
    };
    struct BriefText {
        std::string text;
        bool operator==(const BriefText&) const = default;
    };
    struct Keywords {
        std::string text;
        bool operator==(const Keywords&) const = default;
    };
    struct ChosenStore {
        Store store;
        bool operator==(const ChosenStore&) const = default;
    };
    struct Toggle {
        std::string country;  // as sent
        bool operator==(const Toggle&) const = default;
    };
    std::variant<Name, BriefText, Keywords, ChosenStore, Toggle> value;
    bool operator==(const Edit&) const = default;
};

// None when no sheet is open.
std::optional<View> present(const AppModel& model);
View view(const PlanAppForm& form);
// The prefill of a "planApp" request.
PlanPrefill prefill(const ServerRequest& request);
// The first acceptable change of a "planEdit" request, of name, brief, keywords, store and toggle in
// that order; none without.
std::optional<Edit> edit(const ServerRequest& request);
void apply(const Edit& edit, PlanAppForm& form);
// Creates the form's plan unless it is refused or being created; a failure stays on the form.
MainTask<void> create(std::shared_ptr<PlanAppForm> form, std::shared_ptr<AppModel> model);

void to_json(JSON& json, const Field& field);
void to_json(JSON& json, const Brief& brief);
void to_json(JSON& json, const Choice& choice);
void to_json(JSON& json, const Stores& stores);
void to_json(JSON& json, const Country& country);
void to_json(JSON& json, const Countries& countries);
void to_json(JSON& json, const View& view);

}  // namespace PlanSheetPresenter

}  // namespace quorvel
