// The desktop's keyring through libsecret, for the command line.
#include <libsecret/secret.h>

#include "mail/MailStack.h"
#include "mail/PasswordStore.h"

namespace lumora {

namespace {

constexpr guint kKeyringWaitMs = 5000;  // a keyring that has not answered by then counts as none

// The schema QtKeychain keeps its entries under: the key as "user", the
// service as "server", and "type" telling how the secret is written. Text,
// which is all the window keeps, is written as it is ("plaintext").
const SecretSchema* qtKeychainSchema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "org.qt.keychain";
    s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    s.attributes[0] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[2] = {"type", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

constexpr const char* kTextType = "plaintext";

// One call to the keyring, run in a main context of its own and cancelled
// when the keyring stays silent too long, so that a session bus or a secret
// service that never answers cannot hold the program up.
class KeyringCall {
 public:
  KeyringCall() : context_(g_main_context_new()), cancellable_(g_cancellable_new()) {
    g_main_context_push_thread_default(context_);
  }
  ~KeyringCall() {
    if (result_) g_object_unref(result_);
    g_main_context_pop_thread_default(context_);
    g_object_unref(cancellable_);
    g_main_context_unref(context_);
  }
  KeyringCall(const KeyringCall&) = delete;
  KeyringCall& operator=(const KeyringCall&) = delete;

  GCancellable* cancellable() const { return cancellable_; }
  static void finished(GObject*, GAsyncResult* result, gpointer call) {
    static_cast<KeyringCall*>(call)->result_ = G_ASYNC_RESULT(g_object_ref(result));
  }

  // The call's result, once it has come: a cancelled call ends too, with an error.
  GAsyncResult* waitForResult() {
    GSource* limit = g_timeout_source_new(kKeyringWaitMs);
    g_source_set_callback(limit, cancel, cancellable_, nullptr);
    g_source_attach(limit, context_);
    while (!result_) g_main_context_iteration(context_, TRUE);
    g_source_destroy(limit);
    g_source_unref(limit);
    return result_;
  }

 private:
  static gboolean cancel(gpointer cancellable) {
    g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
    return G_SOURCE_REMOVE;
  }

  GMainContext* context_;
  GCancellable* cancellable_;
  GAsyncResult* result_ = nullptr;
};

}  // namespace

std::optional<std::string> stack::readKeyring(const std::string& account) {
  KeyringCall call;
  secret_password_lookup(qtKeychainSchema(), call.cancellable(), &KeyringCall::finished, &call, "user", account.c_str(),
                         "server", kKeyringService, "type", kTextType, nullptr);
  GError* error = nullptr;
  gchar* password = secret_password_lookup_finish(call.waitForResult(), &error);
  if (error) g_error_free(error);
  if (!password) return std::nullopt;
  std::string found(password);
  secret_password_free(password);
  return found;
}

bool stack::writeKeyring(const std::string& account, const std::string& password) {
  KeyringCall call;
  secret_password_store(qtKeychainSchema(), SECRET_COLLECTION_DEFAULT, kKeyringService, password.c_str(),
                        call.cancellable(), &KeyringCall::finished, &call, "user", account.c_str(), "server",
                        kKeyringService, "type", kTextType, nullptr);
  GError* error = nullptr;
  const bool stored = secret_password_store_finish(call.waitForResult(), &error);
  if (error) g_error_free(error);
  return stored;
}

}  // namespace lumora
