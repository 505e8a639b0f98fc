#pragma once

#include <string>

namespace tavlo::net {

// The endpoints of the system's REST service, in declaration order.
enum class ApiRoute {
    Profile,
    Uploads,
    Items,
    Schedule,
    Reports,
    ReportEvents, // the same text as Reports
    StreamLinks,
    Recordings,
    CatchupLinks,
    Sync,
    FreePlaylists,
    ItemContent,
    Resolve,
    Guides,
    PlaylistCodes,
};

// Gives the address of each endpoint.
class IApiRouteSource {
public:
    virtual ~IApiRouteSource() = default;
    virtual std::string Route(ApiRoute route) const = 0;
};

// Routes under a service address taken from the settings (never built in): the address, the
// base text "/api/v1" and one suffix per endpoint.
class ApiRoutes : public IApiRouteSource {
public:
    static constexpr const char* kBase = "/api/v1";

    explicit ApiRoutes(std::string serviceAddress);
    std::string Route(ApiRoute route) const override;
    static const char* Suffix(ApiRoute route);

private:
    std::string serviceAddress_;
};

// Two fixed texts of the service: the client's name and the interface version, sent as headers.
class ApiDefaults {
public:
    const std::string& ClientName() const { return clientName_; }
    const std::string& ApiVersion() const { return apiVersion_; }

private:
    std::string clientName_ = "tavlo-linux";
    std::string apiVersion_ = "1";
};

} // namespace tavlo::net
