/*
 * Turns an operation name into its catalog descriptor and hands out the computation for one file
 * kind, or a copy of the fields that rows need.
 */
#include "engine/OperationName.h"

namespace winnow {

Computation selectComputation(std::string_view name, PriceFileKind kind) {
    return descriptorOf(operationOf(name)).computation(kind);
}

ParsedOperation parseOperation(std::string_view name) {
    const OperationDescriptor &descriptor = descriptorOf(operationOf(name));
    ParsedOperation parsed;
    parsed.binary = descriptor.binary;
    parsed.text = descriptor.text;
    parsed.regression = descriptor.regression;
    // True for exact "StartDate" and "EndDate" alone; "startdate" checks its parameters and gives
    // false.
    parsed.isDate = !descriptor.checksParameters;
    parsed.needsIndex = descriptor.needsIndex;
    return parsed;
}

} // namespace winnow
