/*
 * Keeps a per-engine count of the prompts asked for, which RequestReview raises and logs and
 * ResetRecord sets back to zero.
 */
#include "platform/system/NativeReview.h"

#include "platform/core/EngineLocal.h"
#include "platform/core/Log.h"

namespace bumpfall {
namespace {

EngineLocal<int> requests{0};

}  // namespace

void NativeReview::RequestReview() {
    ++requests.get();
    Log::Info("NativeReview: in-app review requested");
}

int NativeReview::requestCount() {
    return requests;
}

void NativeReview::ResetRecord() {
    requests = 0;
}

}  // namespace bumpfall
