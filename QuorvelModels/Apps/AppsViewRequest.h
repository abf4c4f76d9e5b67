#pragma once
// "apps" (no parameters): the apps page's view of the model and the session's apps state
// (AppsPresenter::present), or null while another page is shown. It also fills the change watch's
// apps slot, so that any change the view would show raises a change event.
namespace quorvel {
struct ServerTables;
}

namespace quorvel::AppsViewRequest {

void add(ServerTables& tables);

}  // namespace quorvel::AppsViewRequest
