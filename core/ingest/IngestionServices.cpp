/*
 * Declares how the playlist and guide services are built; nothing is constructed here except the
 * fallback clock. In a registration the types after the implementation are the services its
 * constructor takes, in parameter order. The resolver is the exception: it needs a vector of
 * parsers, so a factory builds it.
 */
#include "core/ingest/IngestionServices.h"

#include "core/ingest/AttributePlaylistParser.h"
#include "core/ingest/GuideDocumentParser.h"
#include "core/ingest/PlaylistFormatDetector.h"
#include "core/ingest/PlaylistParserResolver.h"
#include "core/ingest/PlaylistStreamReader.h"
#include "core/ingest/SimplePlaylistParser.h"

namespace tavlo::ingest {

di::ServiceCollection& RegisterIngestionServices(di::ServiceCollection& services)
{
    services.AddLazySingleton<SimplePlaylistParser>()
        .AddLazySingleton<AttributePlaylistParser>()
        .AddLazySingleton<IPlaylistFormatDetector, PlaylistFormatDetector>()
        .AddLazySingleton<IGuideChannelCheck, GuideChannelCheck>()
        .AddLazySingleton<IGuideProgrammeCheck, GuideProgrammeCheck>()
        .AddLazySingleton<IChannelListXmlParser, ChannelListXmlParser, IGuideChannelCheck>()
        .AddLazySingleton<IProgrammeGuideXmlParser, ProgrammeGuideXmlParser, IGuideProgrammeCheck,
                          base::IClock>()
        .AddLazySingleton<IGuideDocumentParser, GuideDocumentParser, IProgrammeGuideXmlParser,
                          IChannelListXmlParser>();
    // The resolver takes every playlist parser, in kind order.
    services.AddFactory<IPlaylistParserResolver>(
        di::Lifetime::LazySingleton, [](di::ServiceProvider& provider) {
            // Both parsers come from the provider, so the resolver shares the singletons handed
            // out under their own types. A new parser kind must be added to this list as well as
            // registered, or GetParser will not find it.
            std::vector<std::shared_ptr<PlaylistParser>> parsers{
                provider.Resolve<SimplePlaylistParser>(),
                provider.Resolve<AttributePlaylistParser>()};
            return std::make_shared<PlaylistParserResolver>(std::move(parsers));
        });
    services.AddLazySingleton<PlaylistStreamReader, PlaylistStreamReader, IPlaylistFormatDetector,
                              IPlaylistParserResolver>();
    // Looked up when this function runs: a caller's own clock has to be registered before the call
    // to keep the SystemClock out.
    if (!services.Contains<base::IClock>())
        services.AddInstance<base::IClock>(std::make_shared<base::SystemClock>());
    return services;
}

} // namespace tavlo::ingest
