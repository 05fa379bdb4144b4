// Explicit class names: every class that is registered by name (tools in
// their controllers) or created from a name gets its name here, given by the
// class itself and never derived from run-time type information. One registry
// per base class; names are walked in byte order.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

template <class Base> class CpfClassRegistry {
public:
    using Factory = std::function<Base*()>;

    static CpfClassRegistry& GetInstance() {
        static CpfClassRegistry registry;
        return registry;
    }

    // False, leaving the first factory, when the name is taken or empty.
    bool Register(const std::string& name, Factory factory) {
        if (name.empty() || !factory)
            return false;
        return m_factories.emplace(name, std::move(factory)).second;
    }
    template <class Derived> bool Register(const std::string& name) {
        return Register(name, [] { return static_cast<Base*>(new Derived()); });
    }
    bool IsRegistered(const std::string& name) const { return m_factories.count(name) > 0; }
    // Null for an unknown name; the caller owns the object.
    Base* Create(const std::string& name) const {
        const auto found = m_factories.find(name);
        return found == m_factories.end() ? nullptr : found->second();
    }
    std::vector<std::string> GetNames() const {
        std::vector<std::string> names;
        for (const auto& entry : m_factories)
            names.push_back(entry.first);
        return names;
    }

private:
    CpfClassRegistry() = default;

    std::map<std::string, Factory> m_factories;
};
