#include "platform/system/NativeReview.h"

#include <atomic>

#include "platform/core/Log.h"

namespace bumpfall {
namespace {

std::atomic<int> requests{0};

}  // namespace

void NativeReview::RequestReview() {
    ++requests;
    Log::Info("NativeReview: in-app review requested");
}

int NativeReview::requestCount() {
    return requests.load();
}

void NativeReview::ResetRecord() {
    requests = 0;
}

}  // namespace bumpfall
