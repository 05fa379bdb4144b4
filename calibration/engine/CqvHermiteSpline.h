// A cubic Hermite curve through keys ordered by time, with Kochanek-Bartels
// tangents weighted for uneven key spacing and natural end conditions. The
// parameter and rotation splines are this curve over their own keys.
//
// Keys are added one at a time, each followed by UpdateTangentsAround, which
// recomputes only the tangents that depend on the new key; as a key's
// tangents depend only on its neighbours, the result equals a full
// recomputation whatever the order of insertion.
#pragma once

#include "calibration/engine/CqvSplineValueOps.h"

#include <cfloat>
#include <iterator>
#include <map>
#include <vector>

template <class Key> class CqvHermiteSpline {
public:
    using Value = typename Key::Value;
    using Tangent = typename Key::Tangent;
    using ValueOps = CqvSplineValueOps<Value>;
    using TangentOps = CqvSplineValueOps<Tangent>;
    static constexpr double kNoTime = DBL_MAX;

    bool FindKey(double t, Key& key) const {
        const auto found = m_keys.find(t);
        if (found == m_keys.end())
            return false;
        key = found->second;
        return true;
    }
    double PreviousKeyTime(double t) const {
        auto it = m_keys.lower_bound(t);
        return it == m_keys.begin() ? kNoTime : std::prev(it)->first;
    }
    double NextKeyTime(double t) const {
        const auto it = m_keys.upper_bound(t);
        return it == m_keys.end() ? kNoTime : it->first;
    }
    double FirstKeyTime() const { return m_keys.empty() ? kNoTime : m_keys.begin()->first; }
    double LastKeyTime() const { return m_keys.empty() ? kNoTime : m_keys.rbegin()->first; }
    // The key at t, a default key inserted when there is none.
    Key& InsertKey(double t) { return m_keys[t]; }
    const std::map<double, Key>& GetKeys() const { return m_keys; }

    void UpdateTangentsAround(bool inserted, double t) {
        // Up to two keys on either side of t, and t itself when inserted.
        std::vector<double> window;
        const double previous = PreviousKeyTime(t);
        if (previous != kNoTime) {
            const double second = PreviousKeyTime(previous);
            if (second != kNoTime)
                window.push_back(second);
            window.push_back(previous);
        }
        if (inserted && m_keys.count(t))
            window.push_back(t);
        double next = NextKeyTime(t);
        for (int count = 0; next != kNoTime && count < 2; ++count, next = NextKeyTime(next))
            window.push_back(next);

        if (window.empty())
            return;
        if (window.size() == 1) {
            Key& k = m_keys[window[0]];
            if (!k.inFixed)
                k.inTangent = TangentOps::Zero();
            if (!k.outFixed)
                k.outTangent = TangentOps::Zero();
            return;
        }
        if (window.size() == 2) {
            Key& k0 = m_keys[window[0]];
            Key& k1 = m_keys[window[1]];
            const double delta = window[1] - window[0];
            const Tangent d = ValueOps::Difference(k0.value, k1.value);
            if (!k0.outFixed && !k1.inFixed) {
                k0.outTangent = TangentOps::Scale(d, 1.0 / delta);
                k1.inTangent = k0.outTangent;
            } else if (!k0.outFixed) {
                k0.outTangent = NaturalEnd(d, delta, k1.inTangent);
            } else if (!k1.inFixed) {
                k1.inTangent = NaturalEnd(d, delta, k0.outTangent);
            }
            if (!k0.inFixed)
                k0.inTangent = TangentOps::Zero();
            if (!k1.outFixed)
                k1.outTangent = TangentOps::Zero();
            return;
        }
        for (std::size_t i = 1; i + 1 < window.size(); ++i)
            ComputeInnerTangents(window[i - 1], window[i], window[i + 1]);
        if (window.front() == FirstKeyTime())
            SetNaturalEndTangent(true, window[0], window[1]);
        if (window.back() == LastKeyTime())
            SetNaturalEndTangent(false, window[window.size() - 2], window.back());
    }

    Value Evaluate(double t) const {
        const auto exact = m_keys.find(t);
        if (exact != m_keys.end())
            return exact->second.value;
        const double t0 = PreviousKeyTime(t);
        const double t1 = NextKeyTime(t);
        if (t0 != kNoTime && t1 != kNoTime) {
            const Key& k0 = m_keys.at(t0);
            const Key& k1 = m_keys.at(t1);
            const double delta = t1 - t0;
            const double u = (t - t0) / delta;
            const double h01 = u * u * (3.0 - 2.0 * u);
            const double h10 = u * (u - 1.0) * (u - 1.0);
            const double h11 = u * u * (u - 1.0);
            const Tangent w = ValueOps::Difference(k0.value, k1.value);
            const Value base = ValueOps::Add(TangentOps::Scale(w, h01), k0.value);
            const Tangent slope = TangentOps::Sum(TangentOps::Scale(k0.outTangent, delta * h10),
                                                  TangentOps::Scale(k1.inTangent, delta * h11));
            return ValueOps::Add(slope, base);
        }
        if (t0 != kNoTime) {
            const Key& k0 = m_keys.at(t0);
            return ValueOps::Add(TangentOps::Scale(k0.outTangent, t - t0), k0.value);
        }
        if (t1 != kNoTime) {
            const Key& k1 = m_keys.at(t1);
            return ValueOps::Add(TangentOps::Scale(k1.inTangent, t - t1), k1.value);
        }
        return ValueOps::Zero();
    }

private:
    // 1.5 d / delta - 0.5 m: the end tangent of a cubic with zero second
    // derivative at the end key.
    static Tangent NaturalEnd(const Tangent& d, double delta, const Tangent& other) {
        return TangentOps::Sum(TangentOps::Scale(d, 1.5 / delta), TangentOps::Scale(other, -0.5));
    }

    void ComputeInnerTangents(double tp, double ti, double tn) {
        Key& k = m_keys[ti];
        const double hin = ti - tp;
        const double hout = tn - ti;
        const Tangent vin = TangentOps::Scale(ValueOps::Difference(m_keys[tp].value, k.value), 1.0 / hin);
        const Tangent vout = TangentOps::Scale(ValueOps::Difference(k.value, m_keys[tn].value), 1.0 / hout);
        const double f = (1.0 - k.tension) / (hin + hout);
        const double c = k.continuity;
        const double b = k.bias;
        if (!k.inFixed)
            k.inTangent = TangentOps::Sum(TangentOps::Scale(vin, f * (1.0 + c) * (1.0 + b) * hout),
                                          TangentOps::Scale(vout, f * (1.0 - c) * (1.0 - b) * hin));
        if (!k.outFixed)
            k.outTangent = TangentOps::Sum(TangentOps::Scale(vin, f * (1.0 - c) * (1.0 + b) * hout),
                                           TangentOps::Scale(vout, f * (1.0 + c) * (1.0 - b) * hin));
    }

    // first: the first key t0 with its successor t1; otherwise the last key
    // t1 with its predecessor t0. The outer tangent is zeroed.
    void SetNaturalEndTangent(bool first, double t0, double t1) {
        Key& k0 = m_keys[t0];
        Key& k1 = m_keys[t1];
        const double delta = t1 - t0;
        const Tangent d = ValueOps::Difference(k0.value, k1.value);
        if (first) {
            if (!k0.outFixed)
                k0.outTangent = NaturalEnd(d, delta, k1.inTangent);
            if (!k0.inFixed)
                k0.inTangent = TangentOps::Zero();
        } else {
            if (!k1.inFixed)
                k1.inTangent = NaturalEnd(d, delta, k0.outTangent);
            if (!k1.outFixed)
                k1.outTangent = TangentOps::Zero();
        }
    }

    std::map<double, Key> m_keys;
};
