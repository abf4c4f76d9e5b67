/*
 * Stores a row as cells matched by place to the names of a header that many rows can share. A
 * lookup goes from name to place in the header's index, then to the cell, so there must be one
 * cell per header name. Adding or erasing a column gives the row a new header and leaves the other
 * rows alone.
 */
#include "QuorvelCore/Records/DeveloperAccounts/ReportRow.h"

#include <ostream>
#include <stdexcept>

namespace quorvel {

namespace {

const std::vector<std::string>& noNames() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace

std::shared_ptr<const ReportRow::Header> ReportRow::header(const std::vector<std::string>& names) {
    auto made = std::make_shared<Header>();
    for (size_t position = 0; position < names.size(); ++position) {
        // For the names date, a, date the second date is not added and finds place 0, so names
        // stay {date, a} and positions become {2, 1}.
        const auto [found, added] = made->index.try_emplace(names[position], made->names.size());
        if (added) {
            made->names.push_back(names[position]);
            made->positions.push_back(position);
        } else {
            made->positions[found->second] = position;
        }
    }
    return made;
}

ReportRow::ReportRow(std::initializer_list<std::pair<std::string, std::string>> cells) {
    for (const auto& [name, cell] : cells)
        if (!contains(name))
            (*this)[name] = cell;
}

ReportRow::ReportRow(std::shared_ptr<const Header> header, std::vector<std::string> cells)
    : header_(std::move(header)), cells_(std::move(cells)) {
    // Pads missing cells with empty texts and cuts extra ones, which keeps every place in the
    // index within cells_.
    cells_.resize(header_ ? header_->names.size() : 0);
}

const std::string* ReportRow::find(std::string_view column) const {
    if (!header_)
        return nullptr;
    const auto found = header_->index.find(column);
    return found == header_->index.end() ? nullptr : &cells_[found->second];
}

const std::string& ReportRow::at(std::string_view column) const {
    if (const std::string* cell = find(column))
        return *cell;
    throw std::out_of_range("no such column in the row");
}

const std::vector<std::string>& ReportRow::columns() const {
    return header_ ? header_->names : noNames();
}

std::string& ReportRow::operator[](std::string_view column) {
    if (header_) {
        const auto found = header_->index.find(column);
        if (found != header_->index.end())
            return cells_[found->second];
    }
    // The old header may belong to other rows, so a copy is extended. The new place is
    // names.size(), which must be read before the name is appended. The returned reference lasts
    // until another column is added or erased.
    auto widened = header_ ? std::make_shared<Header>(*header_) : std::make_shared<Header>();
    widened->index.emplace(std::string(column), widened->names.size());
    widened->positions.push_back(widened->names.size());
    widened->names.emplace_back(column);
    header_ = std::move(widened);
    cells_.emplace_back();
    return cells_.back();
}

void ReportRow::erase(std::string_view column) {
    if (!contains(column))
        return;
    std::vector<std::string> names;
    std::vector<std::string> cells;
    for (size_t at = 0; at < cells_.size(); ++at) {
        if (header_->names[at] == column)
            continue;
        names.push_back(header_->names[at]);
        cells.push_back(std::move(cells_[at]));
    }
    // The kept names are distinct, so the rebuilt header lines up with the kept cells; its
    // positions count from 0 again.
    header_ = header(names);
    cells_ = std::move(cells);
}

bool ReportRow::operator==(const ReportRow& other) const {
    // One header means one column order, so comparing the cells is enough.
    if (header_ == other.header_)
        return cells_ == other.cells_;
    if (size() != other.size())
        return false;
    const std::vector<std::string>& names = columns();
    // With equal sizes and distinct names, finding each of ours in the other row proves the column
    // sets equal.
    for (size_t at = 0; at < names.size(); ++at) {
        const std::string* theirs = other.find(names[at]);
        if (theirs == nullptr || *theirs != cells_[at])
            return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const ReportRow& row) {
    out << "{";
    const std::vector<std::string>& names = row.columns();
    for (size_t at = 0; at < names.size(); ++at)
        out << (at == 0 ? "" : ", ") << '"' << names[at] << "\": \"" << row.at(names[at]) << '"';
    return out << "}";
}

}  // namespace quorvel
