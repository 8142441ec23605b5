// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "engine/SignalColumnsRun.h"

#include <utility>

namespace winnow {

// Builds requests and brackets each operation the driver performs. beginRequest copies the request
// into the driver's working record, the run or start step dispatches on what the request holds,
// and endRequest copies the outcome back and undoes the per-request settings. The two must stay
// paired, since the saved thread count has a single slot. Index row and graph row overrides are
// not undone, so they carry over to later operations.
OperationRequest OperationRequest::of(Operation operation, const EngineParameters &parameters) {
    OperationRequest request;
    request.operation = operation;
    request.parameters = parameters;
    return request;
}

OperationRequest OperationRequest::ofColumns(std::vector<SignalColumn> columns,
                                             const EngineParameters &parameters) {
    OperationRequest request;
    request.columns = std::move(columns);
    request.parameters = parameters;
    return request;
}

void RowOperationDriver::beginRequest(const OperationRequest &request) {
    m_navigation = Navigation::None;
    m_stop = request.stop;
    m_stopReported = false;
    // The operation computes with the request's parameters alone and leaves its own results.
    static_cast<EngineParameters &>(m_operation) = request.parameters;
    m_operation.asOf = request.asOf;
    // Assigning through the base reference resets just the results part, so the parameters stored
    // above survive.
    static_cast<EngineResults &>(m_operation) = EngineResults();
    m_filterOptions = request.filter;
    if (request.indexRow)
        m_indexRow = *request.indexRow;
    if (request.graphRow)
        m_graphRow = *request.graphRow;
    // Saved before the override: with a driver count of 0 and a request for 4, the operation uses
    // 4 and endRequest puts 0 back.
    m_savedThreadCount = m_threadCount;
    if (request.threads)
        m_threadCount = *request.threads;
    m_progressObserver = request.progress;
}

void RowOperationDriver::endRequest(OperationResult &result) {
    static_cast<EngineResults &>(result) = static_cast<const EngineResults &>(m_operation);
    result.navigation = m_navigation;
    // Has to be read before the token is replaced below, because an empty token never reports a
    // stop.
    result.stoppedEarly = stopRequested() && !m_stopReported;
    result.resultColumn = m_resultColumn;
    result.columns = m_lastRunColumns;
    result.indexRow = m_indexRow;
    result.graphRow = m_graphRow;
    result.rowCount = m_rowCount;
    m_threadCount = m_savedThreadCount;
    m_progressObserver = nullptr;
    m_stop = std::stop_token();
}

OperationResult RowOperationDriver::run(const OperationRequest &request) {
    beginRequest(request);
    m_lastRunColumns.clear();
    OperationResult result;
    // Columns take precedence over a name, and a name over the operation value.
    if (!request.columns.empty())
        result.status = runSignalColumns(request.columns);
    else if (!request.name.empty())
        result.status = runOperation(operationOf(request.name), request.name);
    else
        result.status = runOperation(request.operation);
    endRequest(result);
    return result;
}

std::unique_ptr<SignalColumnsRun> RowOperationDriver::start(const OperationRequest &request,
                                                            OperationResult &result) {
    beginRequest(request);
    m_lastRunColumns.clear();
    std::unique_ptr<SignalColumnsRun> steps;
    if (!request.columns.empty())
        steps = startSignalColumns(request.columns);
    else if (descriptorOf(request.operation).isGraph())
        steps = startGraph(request.operation);
    else
        steps = startSignalFilter(request.operation);
    // The run's thread stops it; the token has no part in a run taken in steps.
    endRequest(result);
    // Null when there was nothing to run; result is filled in either way.
    return steps;
}

} // namespace winnow
