// The ad manager's reports: error, opportunity and start events, the app-tracking show events,
// the estimated-value booking of a show and the revenue reports.
#include <algorithm>
#include <exception>

#include "services/ads/AdManager.h"
#include "services/ads/AdReportTexts.h"
#include "services/ads/AdvancedBiddingECMPs.h"
#include "services/ads/ConversionValuesManager.h"
#include "services/analytics/AnalyticManager.h"
#include "services/analytics/AppTrackingEvent.h"
#include "services/analytics/AppTrackingManager.h"
#include "services/analytics/FirebaseUserAnalytics.h"
#include "services/analytics/IOSATTConversionManager.h"
#include "services/analytics/OV_AnalyticsUtility.h"
#include "services/analytics/UserProperties.h"
#include "services/hub/Ostravane.h"
#include "services/hub/OstravaneLogger.h"

namespace Tarnwick::Ostravane::Production {

namespace {

// Serves both as the source of revenue reports and as the suffix of start events, as in
// "AD_INT_START_AppLovin"; changing it renames those events.
const char* const REVENUE_SOURCE = "AppLovin";

// Returns null while there is no hub instance. The pointer refers into the hub, so use it at once
// and do not keep it.
const AppTrackingManagerConfig* TrackingConfig() {
  const Ostravane* hub = Ostravane::Instance();
  return hub ? &hub->AppTrackingManagerConfig : nullptr;
}

// Takes a pointer to member so that callers can pick the token by format with one expression.
// Without a hub the token is empty.
std::string TrackingToken(std::string AppTrackingManagerConfig::*field) {
  const auto* config = TrackingConfig();
  return config ? config->*field : std::string();
}

}  // namespace

// Builds the name from the stem and the ERROR state, so a failed banner load is sent as
// "AD_BANNER_REQ_ERROR" with the SDK's code.
void AdManager::SendErrorEvent(AdAnalyticEvents stem, int code) {
  auto parameters = std::make_shared<ParameterMap>();
  parameters->Set("Code", static_cast<std::int32_t>(code));
  OV_AnalyticsUtility::SendEventWithParameters(EventName(stem, AdRequestStatus::ERROR), parameters, false);
}

// Sends the same opportunity to two receivers: app tracking gets the measure and the status, the
// analytics event gets the measure and, for rewarded ads, the origin. The status is therefore not
// part of the analytics event.
void AdManager::SendOpportunityEvents(Format format, const std::pair<std::string, float>& measure,
                                      const std::string& status, const std::string& from) {
  const bool interstitial = format == Format::Interstitial;
  const std::string token =
      TrackingToken(interstitial ? &AppTrackingManagerConfig::interstitialOppEventId
                                 : &AppTrackingManagerConfig::rewardedOppEventId);
  Ostravane::AppTrackingManager().TrackEvent(token, AdReportTexts::OpportunityParameters(measure.first, measure.second, status),
                                             true);
  auto parameters = std::make_shared<ParameterMap>();
  parameters->Set(measure.first, measure.second);
  if (!interstitial) parameters->Set("from", from);
  OV_AnalyticsUtility::SendEventWithParameters(
      Name(interstitial ? AdAnalyticEvents::AD_INT_OPP : AdAnalyticEvents::AD_REW_OPP), parameters, true);
}

// Books the show in the user properties first and sends the events afterwards, since the tracking
// event and the final update read the estimated user value, which should be read after this show's
// booking.
void AdManager::ShowReport(Format format, const AdRequestFillData& data, int showCount, const std::string& adUnitId,
                           const std::string& from) {
  const bool interstitial = format == Format::Interstitial;
  // Stands outside the try block, so the show stays counted even if booking its value fails.
  if (interstitial) UserProperties::Increase_OV_count_INT(1);
  else UserProperties::Increase_OV_count_RV(1);
  // Covers the value booking only; an exception is logged and the start, tracking and revenue
  // reports below still go out.
  try {
    // An undisclosed value cannot be booked as it is, so the configured figure for the format
    // takes its place and the show is also counted as undisclosed.
    if (data.undisclosed() == 1) {
      if (interstitial) {
        UserProperties::Increase_OV_undisclosed_INT(1);
        UserProperties::Increase_OV_estLTV_INT(AdvancedBiddingECMPs::InterstitialECPMonetisationValues().Facebook);
      } else {
        UserProperties::Increase_OV_undisclosed_RV(1);
        UserProperties::Increase_OV_estLTV_RV(AdvancedBiddingECMPs::RewardedECPMonetisationValues().Facebook);
      }
    } else if (data.estValue() > 0) {
      if (interstitial) UserProperties::Increase_OV_estLTV_INT(data.estValue());
      else UserProperties::Increase_OV_estLTV_RV(data.estValue());
    }
  } catch (const std::exception& e) {
    OstravaneLogger::LogError(e.what());
  }
  // An interstitial has no origin; the empty text makes SendAdStartAnalyticEvent leave the
  // parameter out.
  SendAdStartAnalyticEvent(Name(interstitial ? AdAnalyticEvents::AD_INT_START : AdAnalyticEvents::AD_REW_START),
                           interstitial ? std::string() : from, data.responseTime, data.waterfallName,
                           data.waterfallTestName, data.networkName, data.networkPlacement, data.valueType,
                           data.estValue(), data.undisclosed(), data.formatIssue, showCount);
  // The conversion value is read now, at the time of the show, and not taken from the fill record.
  SendAppTrackingAnalyticEvent(
      TrackingToken(interstitial ? &AppTrackingManagerConfig::interstitialEventId
                                 : &AppTrackingManagerConfig::rewardedEventId),
      adUnitId, data.networkPlacement, data.responseTime, data.waterfallName, data.waterfallTestName,
      data.networkResponseTime, data.precision(), data.revenue(), Ostravane::ConversionValuesManager().CurrentConversionValue(),
      data.estValue(), data.undisclosed(), data.formatIssue, showCount, data.AdInfo);
  SendRevenueReport(data, adUnitId);
  // Comes last so that it reads the total after the booking above.
  FirebaseUserAnalytics::SendEstLTVUpdatedEvents(UserProperties::OV_estLTV_ALL_DOUBLE());
}

// Catches its own exceptions, so a failure here is logged and ShowReport continues with the
// tracking event.
void AdManager::SendAdStartAnalyticEvent(const std::string& eventName, const std::string& from, float responseTime,
                                         const std::string& waterfallName, const std::string& wfTestName,
                                         const std::string& networkName, const std::string& networkPlacement,
                                         const std::string& valueType, double estValue, int undisclosed,
                                         int formatIssue, int showCount) {
  try {
    auto parameters = std::make_shared<ParameterMap>();
    parameters->Set("responseTime", responseTime);
    parameters->Set("NetworkName", networkName);
    parameters->Set("NetworkPlacement", networkPlacement);
    parameters->Set("ValueType", valueType);
    parameters->Set("EstValue", estValue);
    parameters->Set("Undisclosed", static_cast<std::int32_t>(undisclosed));
    parameters->Set("FormatIssue", static_cast<std::int32_t>(formatIssue));
    parameters->Set("ShowOrder", static_cast<std::int32_t>(showCount));
    parameters->Set("WfName", waterfallName);
    parameters->Set("WfTestName", wfTestName);
    // The parameter is left out when empty, so a rewarded show without an origin looks like an
    // interstitial in this respect.
    if (!from.empty()) parameters->Set("from", from);
    OV_AnalyticsUtility::SendEventWithParameters(eventName + "_" + REVENUE_SOURCE, parameters, true);
  } catch (const std::exception& e) {
    OstravaneLogger::LogError(std::string("AdManager Send Analytic exception\n|-") + e.what() + "\n |-" +
                              OstravaneLogger::StackTrace());
  }
}

// Collects the arguments in a struct, has them turned into text and sends the show event followed
// by the revenue. Exceptions are logged and go no further, so the caller's remaining reports still
// run.
void AdManager::SendAppTrackingAnalyticEvent(const std::string& eventName, const std::string& adUnitId,
                                             const std::string& networkPlacement, float responseTime,
                                             const std::string& waterfallName, const std::string& wfTestName,
                                             float networkResponseTime, int precisionType, int revenue,
                                             int conversionValue, double estValue, int undisclosed, int formatIssue,
                                             int showCount, const Sdk::Mediation::AdInfo& adInfo) {
  try {
    AdReportTexts::ShowTrackingValues values;
    values.adUnitId = adUnitId;
    values.networkPlacement = networkPlacement;
    values.responseTime = responseTime;
    values.waterfallName = waterfallName;
    values.wfTestName = wfTestName;
    values.networkResponseTime = networkResponseTime;
    values.precisionType = precisionType;
    values.revenue = revenue;
    values.conversionValue = conversionValue;
    values.estValue = estValue;
    values.undisclosed = undisclosed;
    values.formatIssue = formatIssue;
    values.showCount = showCount;
    // This and the user value below are looked up here and not passed in, so they reflect the
    // moment of sending.
    values.inFirstDay = IOSATTConversionManager::IsInFirstDay();
    values.userLTV = UserProperties::OV_estLTV_ALL();
    AppTrackingEvent event(eventName);
    // Adds the parameters in the order of the list, which is set in ShowTrackingParameters alone.
    for (const auto& [key, value] : AdReportTexts::ShowTrackingParameters(values)) event.addCallbackParameter(key, value);
    Ostravane::AppTrackingManager().TrackEvent(event, true);
    // Shares the try block with the event, so it is skipped if sending the event throws.
    Ostravane::AppTrackingManager().TrackRevenue(&adInfo);
  } catch (const std::exception& e) {
    OstravaneLogger::LogError(std::string("AdManager Send App Tracking Analytic Exception \n|-") + e.what() + "\n |-" +
                              OstravaneLogger::StackTrace());
  }
}

// Reached from ShowReport and from the revenue callbacks of all three formats, with the record of
// the ad concerned.
void AdManager::SendRevenueReport(const AdRequestFillData& data, const std::string& adUnitId) {
  // Negative raw revenue is raised to zero: -1 is sent as 0, while 0.02 stays 0.02.
  Ostravane::AnalyticManager().SendROASEvent(REVENUE_SOURCE, data.networkName, data.format, adUnitId,
                                             std::max(data.rawRevenue, 0.0), data.currency, data.valueType);
}

// Does for banners what ShowReport does for the other formats. A banner has no show call with a
// report of its own, so its value is booked when the SDK reports revenue.
void AdManager::BannerRevenuePaid(const Sdk::Mediation::AdCallback& callback) {
  // Replaces the previous record each time, because a banner's loaded callback does not store one.
  _bannerFillData = AdRequestFillData::From(callback.adInfo);
  const AdRequestFillData& data = *_bannerFillData;
  auto parameters = std::make_shared<ParameterMap>();
  // Line item details are not taken from the callback; fixed texts keep the parameters present.
  parameters->Set("LineItemName", std::string("na"));
  parameters->Set("LineItemKey", std::string("na"));
  parameters->Set("NetworkName", data.networkName);
  parameters->Set("ValueType", data.valueType);
  parameters->Set("EstValue", data.estValue());
  parameters->Set("Undisclosed", static_cast<std::int32_t>(data.undisclosed()));
  parameters->Set("FormatIssue", static_cast<std::int32_t>(data.formatIssue));
  Ostravane::AnalyticManager().SendEvent("AD_BANNER_REQ_FILLED", parameters);
  // Applies the same rule as ShowReport: the configured figure for an undisclosed value, otherwise
  // the estimate if it is above zero. An estimate of 0 or less books nothing.
  if (data.undisclosed() == 1) {
    UserProperties::Increase_OV_undisclosed_Banner(1);
    UserProperties::Increase_OV_estLTV_Banner(AdvancedBiddingECMPs::BannerECPMonetisationValues().Facebook);
  } else if (data.estValue() > 0) {
    UserProperties::Increase_OV_estLTV_Banner(data.estValue());
  }
  // Needs to follow the booking, or the total sent would lack this banner's value.
  FirebaseUserAnalytics::SendEstLTVUpdatedEvents(UserProperties::OV_estLTV_ALL_DOUBLE());
  Ostravane::AppTrackingManager().TrackRevenue(&callback.adInfo);
  SendRevenueReport(data, callback.unit);
}

}  // namespace Tarnwick::Ostravane::Production
