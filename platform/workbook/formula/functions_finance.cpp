// Loan and investment functions. Money paid out is negative, money received positive; type 1
// means payments at the start of each period.
#include <cmath>

#include "platform/workbook/formula/functions.h"

namespace workbook {
namespace {

// The compound factor (1 + rate)^periods, used by every formula in this file.
double Growth(double rate, double periods) {
    return std::pow(1 + rate, periods);
}

// With rate 0 the loan is repaid in equal parts: rate 0, nper 10, pv 1000 and fv 0 give -100. The
// general formula divides by g - 1, which would be zero there.
double Payment(double rate, double nper, double pv, double fv, double type) {
    if (rate == 0) return -(pv + fv) / nper;
    double g = Growth(rate, nper);
    return -(rate * (fv + pv * g)) / ((1 + rate * type) * (g - 1));
}

// The balance after nper periods, with the usual sign flip. At rate 0 it is simply the starting
// amount plus the payments, negated.
double FutureValue(double rate, double nper, double pmt, double pv, double type) {
    if (rate == 0) return -(pv + pmt * nper);
    double g = Growth(rate, nper);
    return -(pv * g + pmt * (1 + rate * type) * (g - 1) / rate);
}

// Discounts fv and the payments back to the start. At rate 0 it is just their sum, negated.
double PresentValue(double rate, double nper, double pmt, double fv, double type) {
    if (rate == 0) return -(fv + pmt * nper);
    double g = Growth(rate, nper);
    return -(fv + pmt * (1 + rate * type) * (g - 1) / rate) / g;
}

// The interest part of payment `per`: the rate on the balance owed during the period before it.
// With payments in advance the first payment carries no interest.
Value Interest(double rate, double per, double nper, double pv, double fv, double type) {
    // per counts payments from 1, so it must lie in 1..nper.
    if (per < 1 || per > nper) return ErrorCode::Num;
    double pmt = Payment(rate, nper, pv, fv, type);
    // For payments at the start of a period, the balance owed during period per is found as
    // follows. Take the balance after per - 2 in-advance periods, then remove the payment made at
    // the start of the next period.
    if (type != 0) {
        if (per == 1) return 0.0;
        return NumberResult((FutureValue(rate, per - 2, pmt, pv, 1) - pmt) * rate);
    }
    // For payments at the end of a period, the interest is the rate times the balance left after
    // the first per - 1 payments.
    return NumberResult(FutureValue(rate, per - 1, pmt, pv, 0) * rate);
}

using Numbers = std::vector<double>;

// Reads every argument with Numbers, using the given defaults. The first error becomes the result;
// otherwise compute receives the numbers in argument order.
template <typename Compute>
Operand WithNumbers(Evaluator& ev, const std::vector<ExprPtr>& args, std::initializer_list<double> defaults,
                    Compute compute) {
    auto n = ev.Numbers(args, defaults);
    if (auto* error = std::get_if<ErrorCode>(&n)) return ValueOperand(*error);
    return ValueOperand(compute(std::get<Numbers>(n)));
}

}  // namespace

Operand FnPmt(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return WithNumbers(ev, args, {kRequired, kRequired, kRequired, 0, 0}, [](const Numbers& v) -> Value {
        // nper 0 would make both branches of Payment divide by zero.
        if (v[1] == 0) return ErrorCode::Num;
        // Any nonzero type counts as 1, for payments in advance.
        return NumberResult(Payment(v[0], v[1], v[2], v[3], v[4] != 0));
    });
}

Operand FnIpmt(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return WithNumbers(ev, args, {kRequired, kRequired, kRequired, kRequired, 0, 0},
                       [](const Numbers& v) { return Interest(v[0], v[1], v[2], v[3], v[4], v[5] != 0); });
}

Operand FnPpmt(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return WithNumbers(
        ev, args, {kRequired, kRequired, kRequired, kRequired, 0, 0}, [](const Numbers& v) -> Value {
            Value interest = Interest(v[0], v[1], v[2], v[3], v[4], v[5] != 0);
            if (IsError(interest)) return interest;
            // The principal part is what remains of the whole payment once interest is removed.
            // The payment uses rate, nper, pv, fv and type, skipping per.
            return NumberResult(Payment(v[0], v[2], v[3], v[4], v[5] != 0) - std::get<double>(interest));
        });
}

Operand FnPv(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return WithNumbers(ev, args, {kRequired, kRequired, kRequired, 0, 0}, [](const Numbers& v) {
        return NumberResult(PresentValue(v[0], v[1], v[2], v[3], v[4] != 0));
    });
}

Operand FnFv(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return WithNumbers(ev, args, {kRequired, kRequired, kRequired, 0, 0}, [](const Numbers& v) {
        return NumberResult(FutureValue(v[0], v[1], v[2], v[3], v[4] != 0));
    });
}

Operand FnSln(Evaluator& ev, const std::vector<ExprPtr>& args) {
    return WithNumbers(ev, args, {kRequired, kRequired, kRequired}, [](const Numbers& v) -> Value {
        // Straight-line depreciation per period: (cost - salvage) / life. A life of 0 gives
        // #DIV/0!.
        if (v[2] == 0) return ErrorCode::Div0;
        return NumberResult((v[0] - v[1]) / v[2]);
    });
}

// Values one period apart, the first discounted by one period.
Operand FnNpv(Evaluator& ev, const std::vector<ExprPtr>& args) {
    auto rate = ToNumber(ev.Scalar(*args[0]));
    if (auto* error = std::get_if<ErrorCode>(&rate)) return ValueOperand(*error);
    double r = std::get<double>(rate);
    // A rate of -1 makes the discount base zero.
    if (r == -1) return ValueOperand(ErrorCode::Div0);
    Numbers values;
    if (auto error = ev.CollectNumbers(args, 1, values)) return ValueOperand(*error);
    double total = 0;
    // The value at index i is discounted by i + 1 periods. For example, rate 0.1 and the single
    // value 110 give 100.
    for (size_t i = 0; i < values.size(); ++i) total += values[i] / Growth(r, static_cast<double>(i + 1));
    return NumberOperand(total);
}

// Newton's method from the guess (0.1 by default) for at most 50 steps.
Operand FnIrr(Evaluator& ev, const std::vector<ExprPtr>& args) {
    Numbers values;
    // The end argument of 1 limits collection to the first argument. The optional guess is read
    // separately below.
    if (auto error = ev.CollectNumbers(args, 0, values, 1)) return ValueOperand(*error);
    double rate = 0.1;
    // A guess left out between commas keeps the default of 0.1.
    if (args.size() > 1 && args[1]->kind != ExprKind::Missing) {
        auto guess = ToNumber(ev.Scalar(*args[1]));
        if (auto* error = std::get_if<ErrorCode>(&guess)) return ValueOperand(*error);
        rate = std::get<double>(guess);
    }
    for (int step = 0; step < 50; ++step) {
        double npv = 0, slope = 0;
        for (size_t k = 0; k < values.size(); ++k) {
            npv += values[k] / Growth(rate, static_cast<double>(k));
            // The slope is the derivative of the NPV with respect to the rate, and it drives the
            // Newton step.
            slope -= static_cast<double>(k) * values[k] / Growth(rate, static_cast<double>(k) + 1);
        }
        // A flat or non-finite step cannot move the rate, so the loop gives up and falls through
        // to #NUM!. For example, a rate of -1 makes the discount base zero, so npv is not finite.
        if (slope == 0 || !std::isfinite(npv) || !std::isfinite(slope)) break;
        double next = rate - npv / slope;
        // The answer is the rate once a step changes it by less than 1e-10. For example, the
        // values -100 and 110 give an npv of 0 at the default 0.1, so 0.1 is returned at once.
        if (std::fabs(next - rate) < 1e-10) return NumberOperand(next);
        rate = next;
    }
    // Either there was no convergence within 50 steps, or the iteration stopped early.
    return ValueOperand(ErrorCode::Num);
}

}  // namespace workbook
