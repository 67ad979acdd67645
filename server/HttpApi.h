#pragma once

#include "ServerContext.h"
#include "Store.h"

#include <nlohmann/json.hpp>
#include "http/HttpMessage.h"

#include <optional>
#include <string>

namespace bumpfall::server {

void SendJson(HttpResponse& res, int status, const nlohmann::json& body);
// {"error": code, "message": message}; the code is stable, the message is for people.
void SendError(HttpResponse& res, int status, const std::string& code, const std::string& message);

// Defers the answer: `body` with 200 once the write is durable, 500 (noted in the log) if it failed.
WriteDone AnswerWhenWritten(ServerContext& ctx, const HttpRequest& req, HttpResponse& res,
                            const nlohmann::json& body);
// The answer to a request whose handler failed.
void SendFailure(HttpResponse& res);

// The body as JSON; on malformed JSON answers 400 and returns none.
std::optional<nlohmann::json> ParseJsonBody(const HttpRequest& req, HttpResponse& res);

// The client's address: the peer, or the last X-Forwarded-For entry over all the header's lines when the
// peer is the trusted proxy.
std::string ClientAddress(const ServerContext& ctx, const HttpRequest& req);

// The account of the request's bearer access token. On failure answers 401 (or 429 when the
// account is over its rate) and returns none.
std::optional<std::string> Authenticate(ServerContext& ctx, const HttpRequest& req, HttpResponse& res);

// The account id named in the access log line of the current request.
void NoteRequestAccount(const std::string& uid);
const std::string& RequestAccount();
void ClearRequestAccount();

}  // namespace bumpfall::server
