/*
 * Settles the base IRI for the statements' identities. The order is: the one the caller chose;
 * else the base stored in the Results section of the installation's install.ini; else a fixed base
 * followed by the installation's id. That id is a UUID, created and written back into install.ini
 * on first use. Every chosen or stored base goes through CheckedBaseIri, which gives it the fully
 * encoded form and a closing slash.
 */
#include "xapi_identity.h"

#include "platform/ini_file.h"
#include "xbase/xbase.h"

#include <QUrl>
#include <QUuid>

namespace corvala::tool {

namespace {

constexpr std::string_view Section = "Results";
constexpr std::string_view IdKey = "InstallationId";
constexpr std::string_view BaseIriKey = "XapiBaseIri";

// A name under the reserved top-level domain "invalid" (RFC 2606) is an http IRI, as xAPI wants an
// account's home page to be, that no one else can ever own or serve.
constexpr std::string_view DefaultBase = "https://corvala.invalid/installations/";

bool IsInstallationId(const std::string& text)
{
    // The length check keeps only the bare 8-4-4-4-12 form of 36 characters among the texts QUuid
    // accepts.
    return !QUuid::fromString(QString::fromStdString(text)).isNull() && text.size() == 36;
}

}  // namespace

xbase::Result<std::string> CheckedBaseIri(const std::string& text)
{
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    const QString scheme = url.scheme();
    // The IRI must be absolute http or https with a host, and without a query or fragment, so that
    // names can be appended to it.
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty() || url.hasQuery() ||
        url.hasFragment())
        return xbase::Status(xbase::e4value, "the base IRI '" + text +
                                                "' is not an absolute http or https IRI without a query or fragment");
    std::string iri = url.toString(QUrl::FullyEncoded).toStdString();
    if (iri.back() != '/')
        iri += '/';
    return iri;
}

xbase::Result<std::string> XapiBaseIri(const std::filesystem::path& installationRoot,
                                       const std::optional<std::string>& chosen)
{
    // A chosen base is used without reading install.ini at all.
    if (chosen)
        return CheckedBaseIri(*chosen);
    IniFile settings((installationRoot / "install.ini").string());
    if (settings.readFailed())
        return xbase::Status(xbase::e4open, settings.path() + ": " + settings.readError());
    if (const std::string base = settings.readString(Section, BaseIriKey); !base.empty()) {
        auto checked = CheckedBaseIri(base);
        if (!checked)
            return xbase::Status(xbase::e4data, settings.path() + ": " + checked.status().message());
        return checked;
    }
    std::string id = settings.readString(Section, IdKey);
    if (id.empty()) {
        // The new id is stored so that later runs give the same base; if it cannot be written,
        // each run would invent another, so the run fails instead.
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        if (!settings.writeString(Section, IdKey, id))
            return xbase::Status(xbase::e4write, "the installation's id could not be written into " + settings.path() +
                                                     "; name the statements' base IRI with --base-iri");
    } else if (!IsInstallationId(id)) {
        return xbase::Status(xbase::e4data, settings.path() + ": " + std::string(IdKey) + " '" + id +
                                                "' is not a UUID (8-4-4-4-12 hexadecimal digits)");
    }
    // Lower-casing gives one IRI however the stored id's letters are cased.
    return std::string(DefaultBase) + QString::fromStdString(id).toLower().toStdString() + "/";
}

}  // namespace corvala::tool
