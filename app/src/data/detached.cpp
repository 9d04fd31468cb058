/*
 * Logs an exception that escaped a detached coroutine. It gives status and message for an
 * ApiException, what() for any other std::exception, and a fixed line for anything else.
 */
#include "detached.h"

#include "data/api/api_exception.h"

namespace tovira {

void logDetachedFailure(LogArea area, std::exception_ptr failure) {
    try {
        // Rethrowing lets the catch clauses pick the message by the exception's type.
        std::rethrow_exception(std::move(failure));
    } catch (const api::ApiException& error) {
        qCWarning(area()).noquote() << "failed:" << error.status() << error.message();
    } catch (const std::exception& error) {
        qCWarning(area()).noquote() << "failed:" << error.what();
    } catch (...) {
        qCWarning(area()) << "failed with an unknown error";
    }
}

} // namespace tovira
