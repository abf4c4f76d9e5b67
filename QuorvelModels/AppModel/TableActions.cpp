#include "QuorvelModels/AppModel/TableActions.h"

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <variant>

#include "QuorvelCore/Base/ExportTarget.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/ReadModels/CSVExport.h"
#include "QuorvelCore/Records/Common/DataTable+Writers.h"
#include "QuorvelCore/Runtime/OwnPlaces.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel+Chrome.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel::TableActions {

void copyTable(AppModel& model) {
    const std::optional<DataTable> table = currentTableOf(model);
    if (!table)
        return;
    // The missing program asks the user to install one: a failure that stays until it is closed.
    if (Desktop::copy(tsv(*table)))
        ShownNotices::show(model, Strings::Notice::copied(static_cast<int64_t>(table->rows.size())));
    else
        ShownNotices::fail(model, Strings::Notice::notCopied());
}

void exportTable(AppModel& model, const std::filesystem::path& file) {
    if (const std::optional<DataTable> table = currentTableOf(model))
        write(model, *table, file);
}

namespace {

// The notice of a file saved; one that could not keep the access list of the file it replaced says so
// until the user dismisses it, as the people it let in can no longer open the file.
void saidSaved(AppModel& model, const std::filesystem::path& file, bool accessKept) {
    if (accessKept)
        ShownNotices::show(model, Strings::Notice::saved(file.filename().string()));
    else
        ShownNotices::fail(model, Strings::Notice::savedWithoutAccessList(file.filename().string()));
}

// What a save the file system refused says. A refusal by permission or by a read-only disk, past the
// checks of the target, is the folder's: it would not take the new file the save makes beside the
// target before putting it in its place.
std::string saveFailure(const FileError& error, const std::filesystem::path& file) {
    const int code = error.code();
    if (code == EACCES || code == EPERM || code == EROFS)
        return Strings::Notice::saveFailed(Strings::Export::folderNotWritable(file.parent_path().string()));
    return Strings::Notice::saveFailed(Strings::Errors::plain(error));
}

// The programs' own places, which no export goes into: the open data folder's, or the environment's.
std::vector<std::filesystem::path> ownPlacesOf(const AppModel& model) {
    return ownPlaces(runtimeOf(model) ? runtimeOf(model)->paths : DataPaths::live());
}

}  // namespace

void write(AppModel& model, const DataTable& table, const std::filesystem::path& file) {
    bool accessKept = true;
    try {
        const ExportTarget target = checkExportTarget(file, ownPlacesOf(model));
        Files::AtomicFile out(file, target.entry());
        out.append(csv(table, systemDecimalSeparator()));
        out.commit();
        accessKept = out.keptAccess();
    } catch (const ExportTargetError& error) {
        ShownNotices::fail(model, Strings::Notice::saveFailed(Strings::Errors::plain(error)));
        return;
    } catch (const FileError& error) {
        ShownNotices::fail(model, saveFailure(error, file));
        return;
    }
    saidSaved(model, file, accessKept);
}

MainTask<void> exportHistory(AppModel& model, std::filesystem::path file) {
    if (!runtimeOf(model)) {
        ShownNotices::show(model, Strings::Notice::noDatabase());
        co_return;
    }
    const std::shared_ptr<QuorvelDatabase> db = runtimeOf(model)->db;
    const Day today = runtimeOf(model)->today();
    // The history table of every final stored, written as write() writes a table; its rows stream from
    // the database into the file, as a year of thousands of keywords is too big a table to hold. What
    // went wrong, as the failure it is shown as, or whether the access list was kept.
    auto writing = offMain([db, today, file, separator = systemDecimalSeparator(),
                            own = ownPlacesOf(model)]() -> std::variant<bool, std::string> {
        try {
            return CSVExport::writeHistory(*db, Day{2000, 1, 1}, today, separator, file, own).accessKept;
        } catch (const ExportTargetError& error) {
            return Strings::Notice::saveFailed(Strings::Errors::plain(error));
        } catch (const FileError& error) {
            return saveFailure(error, file);
        } catch (const SQLiteError& error) {
            return Strings::Notice::exportFailed(Strings::Errors::plain(error));
        } catch (const StorageError& error) {
            return Strings::Notice::exportFailed(Strings::Errors::plain(error));
        }
    });
    const std::variant<bool, std::string> outcome = co_await writing;
    if (const auto* failure = std::get_if<std::string>(&outcome))
        ShownNotices::fail(model, *failure);
    else
        saidSaved(model, file, std::get<bool>(outcome));
}

std::string systemDecimalSeparator() {
    const locale_t system = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (system == static_cast<locale_t>(nullptr))
        return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, system);
    std::string separator = radix && *radix ? radix : ".";
    freelocale(system);
    return separator;
}

}  // namespace quorvel::TableActions
