// The analytics service behind AnalyticController: asynchronous start-up, a data-collection consent
// check, and custom events with named parameters.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/shell/AnalyticsOperation.h"

namespace Zorvale {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual std::shared_ptr<AnalyticsOperation> InitializeAsync() = 0;
    // Asks for the consents the service needs; the answer is the service's own business.
    virtual std::shared_ptr<AnalyticsOperation> CheckForRequiredConsentsAsync() = 0;
    // parameters is an object of named values, such as {"level": 7}.
    virtual void CustomData(const std::string& eventName, const nlohmann::ordered_json& parameters) = 0;
};

}  // namespace Zorvale
