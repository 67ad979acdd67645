/*
 * Signs a player in through the system browser, using an authorization code protected by PKCE.
 * MakeFlow puts Run on a detached thread and posts its result to the dispatcher. Run goes strictly
 * in order: read the issuer's metadata, bind a loopback listener, open the browser, wait for the
 * callback, stop the listener, then trade the code for an ID token. The listener's thread and Run
 * share Run's own locals, so that thread has to be joined before Run returns.
 */
#include "platform/cloud/DesktopGoogleSignIn.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/cloud/HttpClient.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/json/JsonValue.h"
#include "platform/system/BrowserProcess.h"

namespace bumpfall {

namespace {

std::string Base64Url(const unsigned char* data, size_t size) {
    // EVP_EncodeBlock writes four characters per started group of three bytes, plus a NUL, hence
    // the extra one. For 32 bytes that is 4 * 11 + 1 = 45; the resize then drops the NUL, and
    // stripping one '=' leaves 43 characters.
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data, static_cast<int>(size));
    text.resize(static_cast<size_t>(length));
    for (char& c : text) {
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    while (!text.empty() && text.back() == '=') {
        text.pop_back();
    }
    return text;
}

// Gives 43 URL-safe characters, the shortest length PKCE allows for a verifier. An empty string
// means the random source failed, and Run gives up on it.
std::string RandomToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        return {};
    }
    return Base64Url(bytes, sizeof bytes);
}

// The S256 challenge hashes the verifier's text, not the random bytes behind it, because the
// issuer repeats the hash on the text it gets in the token request.
std::string Challenge(const std::string& verifier) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
    return Base64Url(digest, sizeof digest);
}

std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 valid for isalnum and keeps c >> 4 within the 16 hex
    // digits: '/' is 0x2F and becomes "%2F".
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A missing key and a value that is not a string both give an empty string, so callers need just
// one check.
std::string TextOf(const JsonValue& object, std::string_view key) {
    const JsonValue* value = object.Find(key);
    return value != nullptr && value->IsString() ? value->AsString() : std::string();
}

// The "name" claim of an ID token's payload, unchecked: for display only.
std::string DisplayName(const std::string& idToken) {
    const size_t first = idToken.find('.');
    const size_t second = first == std::string::npos ? first : idToken.find('.', first + 1);
    if (second == std::string::npos) {
        return {};
    }
    std::string payload = idToken.substr(first + 1, second - first - 1);
    for (char& c : payload) {
        c = c == '-' ? '+' : c == '_' ? '/' : c;
    }
    // Tokens leave out the '=' padding, but EVP_DecodeBlock wants a multiple of four. A payload of
    // 6 characters gets (4 - 2) % 4 = 2 of them; one of 8 gets none, thanks to the outer % 4.
    payload.append((4 - payload.size() % 4) % 4, '=');
    std::string decoded(payload.size(), '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                       reinterpret_cast<const unsigned char*>(payload.data()),
                                       static_cast<int>(payload.size()));
    if (length < 0) {
        return {};
    }
    decoded.resize(static_cast<size_t>(length));
    // EVP_DecodeBlock counts padding as zero bytes in its length, so 8 characters ending in "=="
    // report 6 bytes though only 4 are text.
    while (!decoded.empty() && decoded.back() == '\0') {
        decoded.pop_back();  // the padding's bytes
    }
    const auto claims = JsonValue::Parse(decoded);
    return claims ? TextOf(*claims, "name") : std::string();
}

// The status stays at its default, Failed.
GoogleSignInResult Failure(std::string statusName, std::string message) {
    GoogleSignInResult result;
    result.statusName = std::move(statusName);
    result.message = std::move(message);
    return result;
}

}  // namespace

GoogleSignIn::Flow DesktopGoogleSignIn::MakeFlow(DesktopGoogleSignInSettings settings,
                                                 std::shared_ptr<MainThreadDispatcher> dispatcher,
                                                 OpenBrowser openBrowser) {
    if (!openBrowser) {
        openBrowser = [command = settings.browserCommand](const std::string& url) {
            return OpenInBrowser(command, url);
        };
    }
    return [settings, dispatcher, openBrowser](GoogleSignIn::Done done) {
        // The thread is detached and may outlive the caller, so it holds its own copies of the
        // settings, the dispatcher pointer and the callbacks.
        std::thread([settings, dispatcher, openBrowser, done = std::move(done)] {
            GoogleSignInResult result = Run(settings, openBrowser);
            dispatcher->Post([done, result = std::move(result)] { done(result); });
        }).detach();
    };
}

GoogleSignInResult DesktopGoogleSignIn::Run(const DesktopGoogleSignInSettings& settings,
                                            const OpenBrowser& openBrowser) {
    if (settings.issuer.empty() || settings.clientId.empty()) {
        return Failure("DeveloperError", "no Google sign-in issuer or client id is set");
    }
    const HttpResponse discovery =
        HttpClient::Perform({"GET", settings.issuer + "/.well-known/openid-configuration", "", "", 10});
    const auto metadata = discovery.status == 200 ? JsonValue::Parse(discovery.body) : std::nullopt;
    if (!metadata || !metadata->IsObject()) {
        return Failure("NetworkError", "the sign-in issuer could not be reached");
    }
    // A document without the endpoints means the issuer's conventional paths.
    std::string authorizeEndpoint = TextOf(*metadata, "authorization_endpoint");
    std::string tokenEndpoint = TextOf(*metadata, "token_endpoint");
    if (authorizeEndpoint.empty()) {
        authorizeEndpoint = settings.issuer + "/authorize";
    }
    if (tokenEndpoint.empty()) {
        tokenEndpoint = settings.issuer + "/token";
    }

    const std::string verifier = RandomToken();
    const std::string state = RandomToken();
    if (verifier.empty() || state.empty()) {
        return Failure("InternalError", "no random source");
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<std::pair<std::string, std::string>> answer;  // code, error
    httplib::Server listener;
    listener.Get("/callback", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        // Only the first callback carrying this run's state is taken. A repeat, or a request from
        // some other page or earlier attempt, gets a 400 and leaves the wait going.
        if (answer || req.get_param_value("state") != state) {
            res.status = 400;
            res.set_content("This sign-in link is not the one the game is waiting for.", "text/plain");
            return;
        }
        answer = {req.get_param_value("code"), req.get_param_value("error")};
        res.set_content("Signed in. You can go back to Bumpfall.", "text/plain");
        arrived.notify_all();
    });
    // The port has to be bound before the URL is built, since the redirect address names it.
    const int port = listener.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        return Failure("InternalError", "no loopback port for the sign-in");
    }
    // Set once the loop has returned. If listening fails at once, is_running() may never be seen
    // true, and this flag is what ends the wait below.
    std::atomic<bool> serverEnded{false};
    std::thread serving([&listener, &serverEnded] {
        listener.listen_after_bind();
        serverEnded = true;
    });
    // stop() before the loop has started would leave it serving for ever.
    while (!listener.is_running() && !serverEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string redirectUri = "http://127.0.0.1:" + std::to_string(port) + "/callback";
    const std::string url =
        authorizeEndpoint + (authorizeEndpoint.find('?') == std::string::npos ? "?" : "&") +
        "client_id=" + UrlEncode(settings.clientId) + "&redirect_uri=" + UrlEncode(redirectUri) +
        "&response_type=code&scope=openid%20profile%20email&code_challenge=" + Challenge(verifier) +
        "&code_challenge_method=S256&state=" + state;
    bool opened = openBrowser(url);
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (opened) {
            // The predicate is tested before sleeping, so an answer that came in while the browser
            // was still opening is not missed. Leaving the block frees the mutex, which a late
            // callback needs to finish before the listener can stop.
            arrived.wait_for(lock, std::chrono::seconds(settings.timeoutSeconds),
                             [&] { return answer.has_value(); });
        }
    }
    listener.stop();
    // After the join no handler can run, so `answer` is read below without the lock.
    serving.join();
    if (!opened) {
        return Failure("DeveloperError", "the browser could not be started");
    }
    if (!answer) {
        GoogleSignInResult cancelled;
        cancelled.status = GoogleSignInResult::Status::Cancelled;
        return cancelled;
    }
    // A callback without a code carries the issuer's error instead. "access_denied" means the
    // player declined and counts as a cancel; other errors count as failures.
    if (answer->first.empty()) {
        GoogleSignInResult refused;
        refused.status = answer->second == "access_denied" ? GoogleSignInResult::Status::Cancelled
                                                           : GoogleSignInResult::Status::Failed;
        refused.statusName = "SignInFailed";
        refused.message = answer->second;
        return refused;
    }

    // The token request is a form post; the HTTP worker sends JSON, so it goes through its own client.
    const std::string form = "grant_type=authorization_code&code=" + UrlEncode(answer->first) +
                             "&redirect_uri=" + UrlEncode(redirectUri) +
                             "&client_id=" + UrlEncode(settings.clientId) + "&code_verifier=" + verifier;
    // The redirect address must equal the one in the authorization URL, or the issuer refuses the
    // code. The verifier needs no encoding, as its alphabet is already URL-safe.
    const HttpResponse token =
        HttpClient::Perform({"POST", tokenEndpoint, form, "", 10, "application/x-www-form-urlencoded"});
    const auto tokens = token.status == 200 ? JsonValue::Parse(token.body) : std::nullopt;
    const std::string idToken = tokens ? TextOf(*tokens, "id_token") : "";
    if (idToken.empty()) {
        return Failure("SignInFailed", "the issuer gave no ID token");
    }
    GoogleSignInResult result;
    result.status = GoogleSignInResult::Status::Succeeded;
    result.idToken = idToken;
    result.displayName = DisplayName(idToken);
    return result;
}

}  // namespace bumpfall
