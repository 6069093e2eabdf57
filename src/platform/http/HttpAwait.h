#pragma once

#include "platform/http/Http.h"
#include "platform/routine/Routines.h"

namespace rb {

namespace detail {
struct HttpAwaiter {
  HttpRequest* request;
  bool await_ready() const { return !request->Valid() || request->IsDone(); }
  void await_suspend(Routine::Handle h) const {
    HttpRequest* r = request;
    h.promise().routines->WaitCondition(h.promise().slot, [r] { return r->IsDone(); });
  }
  /// A copy: the request may be a temporary that ends with the co_await expression.
  HttpResponse await_resume() const {
    if (!request->Valid()) {
      HttpResponse none;
      none.networkError = true;
      none.error = "request was not started";
      return none;
    }
    return request->Response();
  }
};
struct OwningHttpAwaiter : HttpAwaiter {
  HttpRequest owned;
  explicit OwningHttpAwaiter(HttpRequest&& r) : HttpAwaiter{nullptr}, owned(std::move(r)) {
    request = &owned;
  }
  OwningHttpAwaiter(OwningHttpAwaiter&& o) noexcept : HttpAwaiter{nullptr}, owned(std::move(o.owned)) {
    request = &owned;
  }
};
}  // namespace detail

/// `co_await request` in a routine: resumes after Update in the first frame that finds the
/// request complete; gives the response. Destroying the routine abandons the request.
inline detail::HttpAwaiter operator co_await(HttpRequest& request) { return {&request}; }
inline detail::OwningHttpAwaiter operator co_await(HttpRequest&& request) {
  return detail::OwningHttpAwaiter(std::move(request));
}

}  // namespace rb
