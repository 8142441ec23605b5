#pragma once

#include "engine/OperationCatalog.h"

namespace winnow {

struct EngineParameters;
struct EngineState;
class PriceFileCache;
class UserInteraction;

// Asks about parameters out of range, in this order: a negative Period (Yes: 5), a Period
// above 280 (Yes: 280), negative DataPoints (Yes: 40), DataPoints above 400 (Yes: 400). Yes
// keeps the corrected value; returns false as soon as the user answers No.
bool checkParameters(EngineParameters &parameters, UserInteraction &user);

// Computes one result for the issue in state.Issue (or, for the cell comparisons, whose
// issue source is the cell text, for the cell text in ResultText) and leaves it, or an error text,
// in ResultText.
//
// Except for "StartDate" and "EndDate" it first checks Period and DataPoints and asks the
// user whether to go on with the default or the limit; Yes keeps the corrected value in the
// state, No ends the call without a result. It then sets PointCount to 0 and hands the issue
// to the reader of its data type: binary records for MetaStock and Computrac, text lines for
// ASCII and EXCEL, the records of a CSV file (computed as a text file's lines) for CSV. CSI and
// FutureSource issues, and any other type, produce nothing.
//
// Every file it opens, through cache, is closed again before it returns. row is the worksheet
// row the issue comes from; it does not enter the computation. Returns false when a parameter
// question was answered No (ResultText is then left as it was), true otherwise.
bool ComputeSignal(EngineState &state, PriceFileCache &cache, UserInteraction &user, int row,
                   Operation operation);

} // namespace winnow
