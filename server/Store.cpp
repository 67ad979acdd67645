/*
 * Gives a store the callback form of its writes by running the blocking write on the caller's
 * thread; `done` has been called by the time the function returns.
 */
#include "Store.h"

namespace bumpfall::server {
namespace {

void WriteHere(const std::function<void()>& write, const WriteDone& done) {
    std::exception_ptr failure;
    try {
        write();
    } catch (...) {
        failure = std::current_exception();
    }
    // Called outside the try block, so an exception from `done` itself is not taken for a failed
    // write.
    done(failure);
}

}  // namespace

void Store::WriteUserDataThen(const std::string& uid, const UserDataNode& node, WriteDone done) {
    WriteHere([&] { WriteUserData(uid, node); }, done);
}

void Store::UpdateUserDataThen(const std::string& uid, const UserDataNode& children, WriteDone done) {
    WriteHere([&] { UpdateUserData(uid, children); }, done);
}

void Store::WriteLeaderboardRowsThen(const std::vector<LeaderboardRow>& rows, WriteDone done) {
    WriteHere([&] { WriteLeaderboardRows(rows); }, done);
}

}  // namespace bumpfall::server
