#pragma once
// The toolbar across the top of the main window: the back button of the detail pages, the store
// switch of the product on screen, the export menu of the page's table, and the measure button.
// It keeps no state; the buttons act through other requests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel {

class AppModel;

struct ToolbarPresenter {
    struct Back {
        std::string title;
        Ph glyph = Ph::caretLeft;
        bool operator==(const Back&) const = default;
    };
    struct Segment {
        std::string store;  // the stored text
        std::string title;
        Ph glyph = Ph::appStoreLogo;
        bool chosen = false;
        bool available = false;  // the product is followed in this store
        std::string help;
        bool operator==(const Segment&) const = default;
    };
    struct Export {
        std::string title;
        std::string help;
        Ph glyph = Ph::export_;
        std::string copy;
        Ph copyGlyph = Ph::copy;
        std::string save;
        Ph saveGlyph = Ph::table;
        Ph indicator = Ph::caretDown;
        bool operator==(const Export&) const = default;
    };
    struct Measure {
        std::string title;
        std::string help;
        Ph glyph = Ph::arrowsClockwise;
        bool measuring = false;
        bool enabled = true;
        bool operator==(const Measure&) const = default;
    };
    struct View {
        std::optional<Back> back;
        std::vector<Segment> stores;
        std::optional<Export> exportMenu;  // "export"
        Measure measure;
        bool operator==(const View&) const = default;
    };

    static View present(const AppModel& model);
    static std::vector<Segment> segments(const AppModel& model);
    // The file name proposed for the shown page's table; none without one.
    static std::optional<std::string> exportName(const AppModel& model);
    // A table's name made into a file name: " · " becomes " - ", "/" becomes "-", ":" goes, ".csv"
    // is added.
    static std::string fileName(std::string_view tableName);
};

void to_json(JSON& json, const ToolbarPresenter::Back& back);
void to_json(JSON& json, const ToolbarPresenter::Segment& segment);
void to_json(JSON& json, const ToolbarPresenter::Export& menu);
void to_json(JSON& json, const ToolbarPresenter::Measure& measure);
void to_json(JSON& json, const ToolbarPresenter::View& view);

}  // namespace quorvel
