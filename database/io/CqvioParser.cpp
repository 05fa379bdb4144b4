/*
 * Turns each parsed generic element into the matching descriptor class and attaches it to the
 * tree. CreateElement picks a branch by tag and lets a parent of the expected class create the
 * child, which also records it in that parent's typed members; otherwise AttachPlain attaches it.
 * TakeAttributes then copies the known attributes into typed fields. A parent has to be built
 * before its children, because its class decides which way they are attached.
 */
#include "database/io/CqvioParser.h"

#include "database/io/CqvioDocument.h"

#include <string>

namespace {

// Attaches a descriptor element that has no typed place: a plain child of its
// parent, or the document's root when there is no parent and no root yet.
template <class T> T* AttachPlain(CxmlDocument* document, CxmlElement* parent) {
    // A given parent takes the element whatever its class, and the document is then not looked at.
    if (parent) {
        T* element = new T;
        parent->AddChild(element);
        return element;
    }
    // Tested before the allocation, so no element is built that nothing would hold. The callers
    // pass the null on as their own result.
    if (!document || document->GetRoot())
        return nullptr;
    T* element = new T;
    document->SetRoot(element);
    return element;
}

// False for a null parent, so callers need no test of their own.
bool ParentIs(const CxmlElement* parent, const char* tag) {
    return parent && parent->GetName() == tag;
}

// Calls take(name, value) for every attribute; those it refuses are kept as
// generic pairs so nothing of the file is lost.
template <class F> void TakeAttributes(const CxmlElement& parsed, CxmlElement& element, F take) {
    for (int i = 0; i < parsed.GetAttributeCount(); ++i) {
        const CxmlAttribute& pair = *parsed.GetAttribute(i);
        if (!take(pair.GetName(), pair.GetValue()))
            element.AddAttributeCopy(pair);
    }
}

} // namespace

// Returns null when a descriptor tag has no parent and the document is missing or already has a
// root. The parsed element must not be null, as its name is read at once.
CxmlElement* CqvioParser::CreateElement(CxmlElement* parsed, CxmlElement* parent) {
    const std::string& tag = parsed->GetName();
    CxmlDocument* document = GetDocument();

    if (tag == "qvio") {
        CqvioRoot* root = nullptr;
        // A "qvio" inside another element becomes a plain child and leaves the document's typed
        // root alone.
        if (parent) {
            root = new CqvioRoot;
            parent->AddChild(root);
        } else if (auto* qvio = dynamic_cast<CqvioDocument*>(document)) {
            // CreateRoot also sets the typed root that CqvioDocument::GetRoot returns, which
            // AttachPlain would not do.
            root = qvio->CreateRoot();
        } else {
            root = AttachPlain<CqvioRoot>(document, nullptr);
        }
        if (!root)
            return nullptr;
        TakeAttributes(*parsed, *root, [&](const std::string& name, const std::string& value) {
            if (name != "version")
                return false;
            root->SetVersion(value);
            return true;
        });
        return root;
    }

    if (tag == "importer" || tag == "exporter") {
        CxmlElement* element = nullptr;
        // The dynamic_cast proves the class, which makes the static_cast below valid. An element
        // that is merely named "qvio" takes the plain path.
        if (ParentIs(parent, "qvio") && dynamic_cast<CqvioRoot*>(parent)) {
            auto* root = static_cast<CqvioRoot*>(parent);
            // The cast gives both arms of the conditional one type; pointers to two sibling
            // classes have no common type and would not compile.
            element = tag == "importer" ? static_cast<CxmlElement*>(root->CreateImporter())
                                        : root->CreateExporter();
        } else if (tag == "importer") {
            element = AttachPlain<CqvioImporter>(document, parent);
        } else {
            element = AttachPlain<CqvioExporter>(document, parent);
        }
        // Neither class has typed attributes, so the lambda refuses each one and all pairs stay
        // generic.
        if (element)
            TakeAttributes(*parsed, *element, [](const std::string&, const std::string&) { return false; });
        return element;
    }

    if (tag == "translator") {
        CqvioTranslator* translator = nullptr;
        // A dynamic_cast of a null parent gives null too, so a translator without a parent also
        // ends in AttachPlain.
        if (auto* importer = dynamic_cast<CqvioImporter*>(parent))
            translator = importer->CreateTranslator();
        else if (auto* exporter = dynamic_cast<CqvioExporter*>(parent))
            translator = exporter->CreateTranslator();
        else
            translator = AttachPlain<CqvioTranslator>(document, parent);
        if (!translator)
            return nullptr;
        TakeAttributes(*parsed, *translator, [&](const std::string& name, const std::string& value) {
            if (name == "vendor")
                translator->SetVendor(value);
            else if (name == "version")
                translator->SetVersion(value);
            else if (name == "qvml")
                translator->SetQvmlVersion(value);
            else if (name == "command")
                translator->SetCommand(value);
            else
                return false;
            return true;
        });
        return translator;
    }

    if (tag == "target") {
        CqvioTargetFormat* target = nullptr;
        // A translator exposes its first target only, yet later ones are created and filled in the
        // same way.
        if (auto* translator = dynamic_cast<CqvioTranslator*>(parent))
            target = translator->AddTargetFormat();
        else
            target = AttachPlain<CqvioTargetFormat>(document, parent);
        if (!target)
            return nullptr;
        TakeAttributes(*parsed, *target, [&](const std::string& name, const std::string& value) {
            if (name == "owner")
                target->SetOwner(value);
            else if (name == "title")
                target->SetTitle(value);
            else if (name == "version")
                target->SetVersion(value);
            else
                return false;
            return true;
        });
        return target;
    }

    if (tag == "extension") {
        CqvioFileExtension* extension = nullptr;
        if (auto* target = dynamic_cast<CqvioTargetFormat*>(parent))
            extension = target->AddExtension();
        else
            extension = AttachPlain<CqvioFileExtension>(document, parent);
        if (!extension)
            return nullptr;
        // An extension without the attribute "string" keeps its empty text.
        TakeAttributes(*parsed, *extension, [&](const std::string& name, const std::string& value) {
            if (name != "string")
                return false;
            extension->SetString(value);
            return true;
        });
        return extension;
    }

    if (tag == "feature") {
        CqvioFeature* feature = nullptr;
        if (auto* exporter = dynamic_cast<CqvioExporter*>(parent))
            feature = exporter->AddFeature();
        else
            feature = AttachPlain<CqvioFeature>(document, parent);
        if (!feature)
            return nullptr;
        // The name alone decides whether a pair is taken. The value goes through the word tables,
        // so "models" is stored as item 2, and an unknown word as item 0 or setting 3.
        TakeAttributes(*parsed, *feature, [&](const std::string& name, const std::string& value) {
            if (name == "item")
                feature->SetItem(CqvioFeature::ParseItem(value));
            else if (name == "setting")
                feature->SetSetting(CqvioFeature::ParseSetting(value));
            else
                return false;
            return true;
        });
        return feature;
    }

    if (tag == "support") {
        CqvioImageFormat* format = nullptr;
        if (auto* exporter = dynamic_cast<CqvioExporter*>(parent))
            format = exporter->AddImageFormat();
        else
            format = AttachPlain<CqvioImageFormat>(document, parent);
        if (!format)
            return nullptr;
        // The word is stored as its code, for example "png" as 2.
        TakeAttributes(*parsed, *format, [&](const std::string& name, const std::string& value) {
            if (name != "format")
                return false;
            format->SetFormat(CqvioImageFormat::ParseFormat(value));
            return true;
        });
        return format;
    }

    // Tags outside the descriptor are left to the generic parser.
    return CxmlParser::CreateElement(parsed, parent);
}
